// Maintenance of help topics (EDITHELP, Shift+F1 in menus, fields and
// lists): create, change or delete the topic's text for the session's
// module or the general one. Allowed only to users with the help editing
// right (USER_RIGHT(1)); for others Shift+F1 does nothing.
//
// The one-line help is asked in a dialog, then the full text is edited in
// the memo editor (Ctrl+W stores; Esc asks "Wyjście bez zapisu ?" and goes
// back to the line). Records are locked while changed. Needs the console
// and the help table (help_texts.h).
#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// Whether the session's user may edit help texts: on a workstation whose
// environment variable RMAKE is set (not empty), with the editing right.
bool mayEditHelp();
// The maintenance dialog for the topic (nothing without the right).
void editHelp(console::Console& console, std::string_view topic);

// EDITHELP.
void registerHelpEditorFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
