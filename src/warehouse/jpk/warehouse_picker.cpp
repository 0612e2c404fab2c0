/*
 * Shows the warehouses of one unit in a centred list and puts the chosen code into the caller's
 * value. The table is opened for this call, set to its code order, limited to the unit and placed
 * on the starting record before the list runs; the paint callback then reads whichever record is
 * current.
 */
#include "warehouse/jpk/warehouse_picker.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "library/screen/record_scope.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/warehouses.h"

namespace gm::jpk {
namespace {

// The order whose key is the unit letter and the code; the seek with warehouseKey relies on it.
constexpr int kCodeOrder = 1;

}  // namespace

void pickWarehouse(xbase::Value& code) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse warehouses(documents::kWarehousesTable, "");
  if (console == nullptr || !warehouses) return;
  warehouses->setOrder(kCodeOrder);
  table::Table& t = *warehouses;
  // One less than the field, because KOD begins with the unit letter, which the list does not
  // show.
  const int codeWidth = t.layout().field(t.layout().find("KOD")).width - 1;
  const int nameWidth = t.layout().field(t.layout().find("NAZWA")).width;
  const int width = std::min(codeWidth + 1 + nameWidth, 70);
  // Centres the box with its two border columns on 80: a width of 40 gives left 19 and right 60,
  // the widest, 70, gives 4 and 75.
  const int left = (80 - width - 2) / 2;
  screen::RecordScope scope(t, std::string(cards::kWarehouseUnit));
  // A blank field starts at the unit's first warehouse, any other at the key built from what was
  // typed.
  if (catalogue::trimmed(code.strOr("")).empty()) scope.home();
  else t.seek(xbase::Value(cards::warehouseKey(code.strOr(""), cards::kWarehouseUnit)), true, false);
  screen::PickListOptions options;
  options.rect = console::Rect{6, left, 20, left + width + 1};
  options.heading = catalogue::padded("Mag.Nazwa", static_cast<std::size_t>(width));
  options.search = true;
  options.searchLength = codeWidth;
  // Captures by reference, which holds because the list runs and ends inside this function. The
  // text begins at left + 1, inside the border, and is cut to the width so that a long name cannot
  // overwrite it.
  options.paint = [&](int row, char, bool highlighted) {
    const std::string line = cards::fieldText(t, "KOD").substr(1) + " " + cards::fieldText(t, "NAZWA");
    console->screen().write(row, left + 1, catalogue::padded(line, static_cast<std::size_t>(width)).substr(0, width),
                            screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
  };
  // Any result but 1 leaves the caller's value alone.
  if (screen::pickList(*console, scope, options) == 1) code = xbase::Value(cards::warehouseCode(cards::fieldText(t, "KOD").substr(1)));
}

void registerWarehousePicker(xbase::FunctionTable& table) {
  table.add("PODPMG", [](xbase::Args& a) {
    // Works on a copy and writes it back afterwards, so a call without arguments has no reference
    // to touch.
    xbase::Value code = a[0];
    pickWarehouse(code);
    if (a.size() > 0) a.ref(0) = code;
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::jpk
