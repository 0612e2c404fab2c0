// The session's hot keys, bound for the life of a run once the user is
// logged in: Shift+F10 locks the screen until the user's password is given
// (HASLO0), Ctrl+Q writes the location report "Gdzie.TXT" (FGDZIE), Ctrl+O
// lists the logged-in users (AKTUZ), Ctrl+P shows the print files of the
// current folder (PRNVIEWPRN), Alt+S sends files by mail (ARVOSENDMAIL),
// Ctrl+F10 switches the memory display of the header (USTMEMO).
// Each does nothing before a completed login, and the first four are
// suspended while one of them runs.
//
// A scope object over the console's key bindings (the console must outlive
// it); one thread.
#pragma once

#include <string>
#include <vector>

#include "library/session/logged_in_users.h"
#include "platform/console/console.h"
#include "platform/console/keyboard.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

inline constexpr const char* kLocationReportFile = "Gdzie.TXT";

// HASLO0. Answering "Tak" (another user) ends the session and the program.
void lockScreen(console::Console& console);

// FGDZIE: the report of the module, the cursor, the first two screen rows
// and every work area holding a checked table; lines end with CR LF.
bool writeLocationReport(console::Console& console, const std::string& file = kLocationReportFile);

// AKTUZ: the list, shown unless quiet.
std::vector<session::LoggedInUser> showLoggedInUsers(console::Console& console, bool quiet);

// USTMEMO: MEMMEMO switched and the header's right end shown again
// (DISPMEMO: the memory figure while it is on, the company name when off).
void switchMemoryDisplay();

class SessionHotKeys {
 public:
  explicit SessionHotKeys(console::Console& console);

 private:
  console::ScopedKeyBinding lock_;
  console::ScopedKeyBinding where_;
  console::ScopedKeyBinding users_;
  console::ScopedKeyBinding printFiles_;
  console::ScopedKeyBinding mail_;
  console::ScopedKeyBinding memory_;
};

// HASLO0, FGDZIE, AKTUZ, USTMEMO.
void registerHotKeyFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
