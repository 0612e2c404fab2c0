// The code tables as one register group (EWIDEF): the registers of the
// code-table menu bound to F2 ... F10 and F12 (the menu's keys -1 ... -9
// and -41), so that inside one code table the keys open the others. The
// group is filled when a code table is first chosen and kept for the
// following choices until the administration menu shows its items again
// (forgetCodeTableGroup). Registers the program does not have are left
// out of the group.
//
// Needs the console; the remembered group is the session's. One thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// The group number of the code tables.
inline constexpr int kCodeTableGroup = 3;

// EWIDEF(group, key): the group filled unless it is the one filled last,
// then run from the register of the key.
void runCodeTableGroup(int group, int key);

// The administration menu shows its items: the next choice fills the
// group again.
void forgetCodeTableGroup();

// Whether the program has the register of a key of the code-table group.
bool codeTableAvailable(int key);

// EWIDEF.
void registerCodeTableGroupFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
