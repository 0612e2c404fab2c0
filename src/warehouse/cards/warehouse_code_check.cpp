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
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code.h"

namespace gm::cards {
namespace {

constexpr int kWarehousesTable = 83;
constexpr int kByCode = 1;  // KOD: the unit letter and the code

}  // namespace

std::string alignedWarehouseCode(std::string_view code) {
  const int width = intValue("DL_MG");
  return warehouseCode(code, width > 0 ? static_cast<std::size_t>(width) : kWarehouseCodeWidth);
}

namespace {

// The name of the warehouse of that code in the warehouses table; none
// when the table does not hold it. The table's key holds the code
// right-aligned to the width of its KOD ("M  7", "M 7") or, in tables that
// keep it so, without its blanks ("M7"): each is sought, widest first, and
// a key found must hold the code itself ("M1" begins "M10").
std::optional<std::string> nameInTable(std::string_view alignedCode) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const table::AreaSelection kept(areas, areas.current());
  catalogue::TableUse warehouses(kWarehousesTable, "");
  const int key = warehouses ? warehouses->layout().find("KOD") : -1;
  if (key < 0) return std::nullopt;
  warehouses->setOrder(kByCode);
  const std::string code = catalogue::trimmed(alignedCode);
  const int name = warehouses->layout().find("NAZWA");
  for (std::size_t width = std::max(alignedCode.size(), code.size());; --width) {
    const std::string sought = std::string(kWarehouseUnit) + warehouseCode(code, width);
    if (warehouses->seek(xbase::Value(sought), false, false) &&
        catalogue::trimmed(std::string_view(warehouses->field(key).strOr("")).substr(kWarehouseUnit.size())) == code)
      return name < 0 ? std::string() : std::string(warehouses->field(name).strOr(""));
    if (width <= code.size()) return std::nullopt;
  }
}

}  // namespace

bool warehouseKnown(std::string_view alignedCode) {
  if (textValue("MEMJO") != "T") return true;
  const bool known = nameInTable(alignedCode).has_value();
  if (!known) catalogue::ask(catalogue::polish("Brak w zbiorze magazynów"), {});
  return known;
}

std::string warehouseName(std::string_view alignedCode) {
  if (textValue("MEMJO") != "T") return {};
  return nameInTable(alignedCode).value_or(std::string());
}

void registerWarehouseCodeCheck(xbase::FunctionTable& table) {
  table.add("FMAG", [](xbase::Args& a) {
    const std::string name(a[2].strOr(""));
    xbase::MemvarStore& memvars = xbase::context().memvars;
    const xbase::Value* value = memvars.find(name);
    const std::string code = value != nullptr && value->isText() ? value->str() : std::string();
    if (catalogue::trimmed(code).empty()) return xbase::Value(true);
    if (lastKeyWasEsc()) return xbase::Value(false);
    const std::string aligned = alignedWarehouseCode(code);
    memvars.assign(name, xbase::Value(aligned));
    if (console::Console* console = console::currentConsole())
      console->screen().write(static_cast<int>(a[0].numOr(0)), static_cast<int>(a[1].numOr(0)), aligned,
                              screen::roleAttr(screen::role::Input));
    return xbase::Value(warehouseKnown(aligned));
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
