// The administration family's global hooks (the "_A" members routed to in
// session mode "A") as the product dictionaries need them: STARTEWI_A
// (menu entries of the code registers by suffix), FUNSPEC_A (the special
// function of the barcodes, CN codes and kinds of goods registers),
// TABKLAW_A (the lookups of their forms) and GMSTART_A (the session start
// of run mode "A", which has nothing to declare). The warehouse and operation-kind
// registers add their parts with those registers.
// Needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

void registerAdminFamilyFunctions(xbase::FunctionTable& table);

// Every function of the product dictionaries.
void registerAdminFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
