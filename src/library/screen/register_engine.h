// EWIDENGR, the register engine: one browse-and-edit screen of a table,
// driven by the hooks of a register (the protocol is register_protocol.h).
// Every register of the module is one call of runRegister with its suffix;
// the registered xBase form takes the twelve values in the same order.
//
// The register runs until Esc or "Zakończ"; its work area (SELS) is
// selected before every action, and the work area, its order and its
// record stay as the register leaves them. Registers nest: one started
// from a hook of another gets fresh private variables and context, and the
// outer register's come back when it ends. Needs the console and the
// current context with its work areas; not thread-safe.
#pragma once

#include "library/screen/register_protocol.h"
#include "platform/console/console.h"

namespace gm::screen {

void runRegister(console::Console& console, const RegisterCall& call);

}  // namespace gm::screen
