// The xBase side of drop-down lists and value lists: DDARNEW, DDARADD,
// DDARDEFAULT (a list as {labels, values, default position}), DDARDISPLAY,
// DDAREDIT, DDARDESC, DDARPOSITION, and the value-list checks ISVALVALID
// and RETVALVALID (field_checks.h).
//
// Called once at start-up by the program.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

void registerListFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
