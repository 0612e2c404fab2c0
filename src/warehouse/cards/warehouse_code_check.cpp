/*
 * Checks warehouse codes against the warehouses table and reads warehouse names from it. FMAG
 * aligns the code held in a variable, stores and redraws it, and leaves the verdict to
 * warehouseKnown; that function and warehouseName both reach seekWarehouse through
 * warehouseTableName. Since seekWarehouse changes the table's order and record, warehouseTableName
 * keeps them around the call. Both callers test MEMJO first, so the table is not opened when it is
 * not "T".
 */
#include "warehouse/cards/warehouse_code_check.h"

#include <algorithm>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code.h"

namespace gm::cards {
namespace {

constexpr int kWarehousesTable = 83;
constexpr int kByCode = 1;  // KOD: the unit letter and the code

}  // namespace

std::string alignedWarehouseCode(std::string_view code) {
  // A negative width must not reach the cast, where it would become a huge length.
  const int width = intValue("DL_MG");
  return warehouseCode(code, width > 0 ? static_cast<std::size_t>(width) : kWarehouseCodeWidth);
}

bool seekWarehouse(table::Table& warehouses, std::string_view code, std::string_view unit) {
  const int key = warehouses.layout().find("KOD");
  // A blank code would otherwise be sought as the unit letter alone.
  if (key < 0 || catalogue::trimmed(code).empty()) return false;
  warehouses.setOrder(kByCode);
  const std::string sought = warehouseKey(code, unit);
  // Deleted records may share the key with a live one, so the search steps past them until the key
  // changes: a deleted "M  1" followed by a live "M  1" is found.
  for (bool more = warehouses.seek(xbase::Value(sought), false, false); more && !warehouses.eof(); warehouses.skip(1)) {
    if (catalogue::rightTrimmed(warehouses.field(key).strOr("")) != sought) return false;
    if (!warehouses.deleted()) return true;
  }
  return false;
}

std::optional<std::string> warehouseTableName(std::string_view code) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // The order of these locals matters, as they are destroyed in reverse: first the table's
  // position is put back while the table is still open, then the table is released, and last the
  // caller's work area is selected.
  const table::AreaSelection kept(areas, areas.current());
  catalogue::TableUse warehouses(kWarehousesTable, "");
  if (!warehouses) return std::nullopt;
  const KeptPosition position(*warehouses);
  if (!seekWarehouse(*warehouses, code)) return std::nullopt;
  return fieldText(*warehouses, "NAZWA");
}

bool warehouseKnown(std::string_view alignedCode) {
  if (textValue("MEMJO") != "T") return true;
  const bool known = warehouseTableName(alignedCode).has_value();
  if (!known) catalogue::ask(catalogue::polish("Brak w zbiorze magazynów"), {});
  return known;
}

std::string warehouseName(std::string_view alignedCode) {
  if (textValue("MEMJO") != "T") return {};
  return warehouseTableName(alignedCode).value_or(std::string());
}

void registerWarehouseCodeCheck(xbase::FunctionTable& table) {
  table.add("FMAG", [](xbase::Args& a) {
    const std::string name(a[2].strOr(""));
    xbase::MemvarStore& memvars = xbase::context().memvars;
    const xbase::Value* value = memvars.find(name);
    // A variable that is missing or holds no text counts as a blank code and is accepted. The
    // blank test comes before the Esc test, so an empty field can be left with Esc too.
    const std::string code = value != nullptr && value->isText() ? value->str() : std::string();
    if (catalogue::trimmed(code).empty()) return xbase::Value(true);
    if (lastKeyWasEsc()) return xbase::Value(false);
    const std::string aligned = alignedWarehouseCode(code);
    // Stored before the lookup, so the variable keeps the aligned code even when the warehouse is
    // refused.
    memvars.assign(name, xbase::Value(aligned));
    if (console::Console* console = console::currentConsole())
      console->screen().write(static_cast<int>(a[0].numOr(0)), static_cast<int>(a[1].numOr(0)), aligned,
                              screen::roleAttr(screen::role::Input));
    return xbase::Value(warehouseKnown(aligned));
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
