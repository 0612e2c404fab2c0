// Starts a program the user named (a viewer of an exported file), or hands
// an address (a web page, a "mailto:" address) to the desktop's opener,
// `xdg-open`, found on PATH. Programs are started with an argument vector -
// never a shell line - so no character of an argument can run anything;
// they run detached, in a session of their own, with their standard streams
// on /dev/null so they never write over the terminal, and nobody waits for
// them.
//
// A session without a desktop (neither DISPLAY nor WAYLAND_DISPLAY set) has
// nothing to open the address with: the caller shows it instead. Which
// addresses may be opened is the caller's business. Safe from the
// session's thread; keeps no state.
#pragma once

#include <string>
#include <vector>

namespace gm::native {

enum class DesktopOpen { Started, NoDesktop, Failed };

// Starts the program (arguments[0], found on PATH) with the rest as its
// arguments: 0, or the system's error number when it could not be started.
int startDetached(const std::vector<std::string>& arguments);

// Starts `xdg-open <address>` (UTF-8); Failed when it could not be started.
DesktopOpen openOnDesktop(const std::string& address);

}  // namespace gm::native
