// MTEWIDENGR, the windowed twin of the register engine: the same page,
// hooks and actions (register_engine.h), driven by a menu bar
// (window_menu.h) whose letters act without Alt, and able to open the
// group's other registers each in a window and thread of its own
// (register_windows.h). MTAEWIDENGR picks it when the session value
// FLAGMTEWID is on, else the text-menu engine; NMADISABLEMENU hides a
// register entry in either.
//
// In a windowed register Ctrl+Tab gives focus to the window behind. Needs
// the console and the current context with its work areas; the register
// runs in the calling thread.
#pragma once

#include "library/screen/register_protocol.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// The key that gives focus to the register window behind.
inline constexpr int kNextWindowKey = console::key::CtrlTab;

// MTEWIDENGR; `offerSpecial` builds the special-functions submenu.
void runWindowedRegister(console::Console& console, const RegisterCall& call, bool offerSpecial = true);
// MTAEWIDENGR.
void runRegisterAsSet(console::Console& console, const RegisterCall& call, bool offerSpecial = true);
// Whether registers run windowed (FLAGMTEWID).
bool windowedRegisters();
// NMADISABLEMENU.
void hideRegisterEntry(int entry);

// MTEWIDENGR, MTAEWIDENGR, NMADISABLEMENU, EWGRDOMT, CHECKMTEWID.
void registerWindowedRegisterFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
