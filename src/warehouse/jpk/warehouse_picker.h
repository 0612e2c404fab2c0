// PODPMG, the Tab lookup of a warehouse field: the warehouses of unit "M"
// of the warehouse table (JORG, key "M" + code) in a list headed
// "Mag.Nazwa", each row the code without its unit letter, a blank and the
// name, with an incremental search by code, started at the warehouse of the
// code in the field however it was typed ("7" or "  7"). Enter puts the
// chosen code into the field, right-aligned as documents keep it; Esc
// leaves the value as it was.
//
// Used by the warehouse dialog of the JPK export and registered by name for
// the forms of the module. Needs the current console (without one nothing
// happens); the table's area and order are given back. One thread.
#pragma once

#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::jpk {

void pickWarehouse(xbase::Value& code);

void registerWarehousePicker(xbase::FunctionTable& table);

}  // namespace gm::jpk
