// Hands an address (a web page, a "mailto:" address) to the desktop's
// opener, `xdg-open`, found on PATH. The program is started with an
// argument vector - never a shell line - so no character of the address
// can run anything; it runs detached, in a session of its own, with its
// standard streams on /dev/null so it never writes over the terminal, and
// nobody waits for the browser or mail program it starts.
//
// A session without a desktop (neither DISPLAY nor WAYLAND_DISPLAY set) has
// nothing to open the address with: the caller shows it instead. Which
// addresses may be opened is the caller's business. Safe from the
// session's thread; keeps no state.
#pragma once

#include <string>

namespace gm::native {

enum class DesktopOpen { Started, NoDesktop, Failed };

// Starts `xdg-open <address>` (UTF-8); Failed when it could not be started.
DesktopOpen openOnDesktop(const std::string& address);

}  // namespace gm::native
