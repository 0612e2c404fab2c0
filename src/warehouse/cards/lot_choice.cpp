/*
 * Lets the user pick one delivery lot of a stock card and hands the record to a callback.
 * chooseCardLot narrows the lots table to the card's key, writes the heading and runs the pick
 * list, whose rows are drawn by a function called by name that takes its highlight from a private
 * variable.
 */
#include "warehouse/cards/lot_choice.h"

#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "library/screen/record_scope.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/lots_view.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using xbase::Value;

// The lots' rows 7 to 20 with their titles above, the heading on row 4.
constexpr int kListTop = 7, kListBottom = 20, kHeadingRow = 4;

// The painter's column (X_KP) and highlight (WS_WYS), the list's own.
class PainterVariables {
 public:
  // frame_ is built before the body runs, so the two privates are declared inside its routine and
  // not in the caller's.
  PainterVariables() : frame_("KMP_S") {
    xbase::context().memvars.declarePrivate("X_KP", Value(0.0));
    xbase::context().memvars.declarePrivate("WS_WYS", Value(false));
  }
  void paint(int row, bool highlighted) {
    // The highlight must be set before the call, because just the row is passed as an argument.
    setValue("WS_WYS", Value(highlighted));
    xbase::functions().call("DS_KMP_S", xbase::ValueList{Value(static_cast<double>(row))});
  }

 private:
  xbase::Routine frame_;
};

}  // namespace

bool chooseCardLot(const std::string& unit, const std::string& warehouse, const std::string& index,
                   const std::function<void(const Lot&)>& chosen) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse lots(kLotsTable, "");
  if (console == nullptr || !lots) return false;
  table::Table& t = *lots;
  const KeptPosition kept(t);
  t.setOrder(1);
  // Warehouse and index are padded to their field widths so that each part of the key starts where
  // the index expects it.
  screen::RecordScope scope(t, unit + paddedTo(t, "MAGAZYN", warehouse) + paddedTo(t, "SWW", index));
  scope.home();
  LotViewStyle style;
  // Formatting a zero measures the columns, so the titles follow the width of the quantity and
  // price texts.
  style.quantityWidth = static_cast<int>(quantityText(0).size());
  style.priceWidth = static_cast<int>(priceText(0).size());
  PainterVariables painter;
  screen::PickListOptions options;
  options.rect = console::Rect{kListTop, 1, kListBottom, 78};
  options.heading = lotPickTitles(style);
  options.linesPerRecord = 2;
  options.paint = [&painter](int row, char, bool highlighted) { painter.paint(row, highlighted); };
  const console::ScreenRegionGuard headingKept(console->screen(),
                                               console::Rect{kHeadingRow, 0, kHeadingRow, console::Screen::kCols - 1});
  console->screen().write(kHeadingRow, 1,
                          catalogue::padded(lotPickHeading(index, textValue("R_JEDNW"), switchOn("MKC_JM")), 78),
                          screen::roleAttr(screen::role::Message));
  if (screen::pickList(*console, scope, options) != 1) return false;
  // The lot is read before `kept` and `scope` are destroyed, while the table still stands on the
  // picked record.
  chosen(catalogue::RecordMap<Lot>(t.layout()).read(t));
  return true;
}

}  // namespace gm::cards
