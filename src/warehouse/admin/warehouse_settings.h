// The special functions of the warehouse register (warehouse_register.h),
// offered by a choice of "Uprawnieni do magazynu" and "Magazyn domyślny":
// the users allowed in the highlighted warehouse (UPRAWMG; UZYT, the user
// numbers between blanks) and the default warehouse (MAGDOM; DOMYSLNY on
// one record at most). A warehouse's user list decides who works in it,
// so only the administrator (user 0 or access level 0) edits it; others
// are told "Próba wejścia do funkcji przez osobę nieupoważnioną!!!".
//
// Run from the register over the warehouse table (alias JORG), which is
// selected again afterwards; records are written under their locks.
// Needs the console; one thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// Whether the session user may edit warehouse user lists.
bool mayEditWarehouseUsers();

// The choice of the two functions (FUNSPEC_A for suffix KD).
void warehouseSpecialFunctions();

// UPRAWMG and MAGDOM.
void registerWarehouseSettingFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
