#include "warehouse/cards/warehouse_code_check.h"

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

namespace gm::cards {
namespace {

constexpr int kWarehousesTable = 83;
constexpr int kByCode = 1;  // KOD: the unit letter and the code

}  // namespace

std::string alignedWarehouseCode(std::string_view code) {
  const std::size_t width = static_cast<std::size_t>(intValue("DL_MG", 3));
  const std::string text = catalogue::trimmed(code);
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

namespace {

// The name of the warehouse of that code in the warehouses table; none
// when the table does not hold it.
std::optional<std::string> nameInTable(std::string_view alignedCode) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const table::AreaSelection kept(areas, areas.current());
  catalogue::TableUse warehouses(kWarehousesTable, "");
  if (!warehouses) return std::nullopt;
  warehouses->setOrder(kByCode);
  if (!warehouses->seek(xbase::Value(std::string(kWarehouseUnit) + std::string(alignedCode)), false, false))
    return std::nullopt;
  const int name = warehouses->layout().find("NAZWA");
  return name < 0 ? std::string() : std::string(warehouses->field(name).strOr(""));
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
