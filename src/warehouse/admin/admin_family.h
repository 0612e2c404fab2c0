// The administration family's global hooks (the "_A" members routed to in
// session mode "A") as the code tables need them: STARTEWI_A (menu
// entries of the code registers by suffix), FUNSPEC_A (the special
// function of the warehouse, barcodes, CN codes and kinds of goods
// registers), TABKLAW_A (the lookups of their forms) and GMSTART_A (the
// session start of run mode "A", which has nothing to declare).
// Needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

void registerAdminFamilyFunctions(xbase::FunctionTable& table);

// Every function of the code tables.
void registerAdminFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
