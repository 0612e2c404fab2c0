// The warehouse register of the code tables (KODY): the warehouse records
// of the organisational-units table (JORG, catalogue 83, KOD "M" and the
// code), two screen lines a record, on the code-table register engine with
// suffix "KD". The form refuses an empty code and a code another
// warehouse has (F_MAGA) and a packaging warehouse that is not one
// (MAGOP1, looked up on Tab by MAGOP); a warehouse with stock cards is not
// deleted. Its special functions (warehouse_settings.h) are the user list
// and the default warehouse.
//
// Needs the console and a data set; one thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::table {
class Table;
}
namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// The code of a warehouse record's KOD without its kind letter.
std::string codeWithoutKind(std::string_view code);

// The code of the current record of the table (JORG) without its kind
// letter.
std::string shownCode(table::Table& warehouses);

// KODY: the register (the code-table menu).
void runWarehouseRegister();

// KODY, F_MAGA, MAGOP1, MAGOP, DS_JOA and the hooks of suffix KD.
void registerWarehouseRegisterFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
