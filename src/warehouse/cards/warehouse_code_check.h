// FMAG(row, column, variable): the check of a warehouse-code field of the
// registers and report forms. An empty code is accepted and Esc refuses;
// otherwise the code is right-aligned to the warehouse width (DL_MG),
// stored back into the named variable and shown again at (row, column) in
// the input colour; with MEMJO "T" the warehouses table (catalogue 83) must
// hold "M" + code, else "Brak w zbiorze magazynów" refuses it. The table
// is closed again when the check opened it and the caller's work area is
// current afterwards. Also the one lookup of a warehouse in that table by
// its key, which every screen that names a warehouse uses.
//
// Acts on the current context; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}
namespace gm::table {
class Table;
}

namespace gm::cards {

// The code right-aligned to the session's warehouse width (DL_MG; the
// width of MAGAZYN while it is unset or 0), as warehouseCode.
std::string alignedWarehouseCode(std::string_view code);

// Whether the warehouses table holds the (aligned) code; true when the
// installation does not keep warehouses (MEMJO not "T"). Tells the user
// when it does not.
bool warehouseKnown(std::string_view alignedCode);

// The warehouses table (open) on the live record of the code (however
// aligned) and unit letter, sought by its one key ("M  1",
// warehouse_code.h) in its first order; false when it holds none. The
// caller keeps the table's order and record when it needs them.
bool seekWarehouse(table::Table& warehouses, std::string_view code, std::string_view unit = "M");

// The name of the warehouse of the code in the warehouses table; none when
// the table does not hold it. The table's order and record stay.
std::optional<std::string> warehouseTableName(std::string_view code);

// The warehouse's name when the installation keeps warehouses (MEMJO "T")
// and the table holds it; empty otherwise.
std::string warehouseName(std::string_view alignedCode);

void registerWarehouseCodeCheck(xbase::FunctionTable& table);

}  // namespace gm::cards
