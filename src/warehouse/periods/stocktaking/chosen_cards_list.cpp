/*
 * Shows the records of one operation number as a pick list and reports the record the user picked.
 * Two entry points share it: one works on the current work area and leaves that table on the pick,
 * the other opens a table by number, drops the pick and lets the saved area state bring back what
 * was selected before. Both set order 1 before the list is scoped to the number. Rows are drawn
 * straight from the table's current record, so the table's position is the state that the list,
 * the painter and the result share.
 */
#include "warehouse/periods/stocktaking/chosen_cards_list.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "library/screen/register_run.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/preview_support.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;

// The row of a card: the key fields and the figures of the kind of list.
std::string rowText(table::Table& t, bool repricing) {
  // A field that the table's layout lacks, or one holding no number, is shown as 0.
  const auto number = [&t](const char* field) {
    const int index = t.layout().find(field);
    return index < 0 ? 0.0 : t.field(index).numOr(0);
  };
  // The count row mapping is read for repricing lines too; of it they use the warehouse, the index
  // and the number, while their two prices are read by field name.
  const CountRow row = catalogue::RecordMap<CountRow>(t.layout()).read(t);
  const auto price = [](double value) { return cards::unlessHidden(cards::priceText(value)); };
  std::string text = " " + row.warehouse + "  " + row.index + " ";
  if (repricing)
    text += rightAligned(price(number("CENAAKT")), 13) + rightAligned(price(number("CENA_NOWA")), 13);
  else
    text += rightAligned(price(row.price), 12) + rightAligned(cards::quantityText(row.book), 12) +
            rightAligned(cards::quantityText(row.counted), 12);
  return text + "  " + row.number;
}

// The list over `t` scoped to the operation's number; the record chosen,
// none after Esc.
std::optional<std::uint32_t> chosenCard(console::Console& console, table::Table& t, bool repricing,
                                        const std::string& number) {
  screen::RecordScope scope(t, number);
  screen::PickListOptions options;
  options.rect = console::Rect{6, 2, 20, 77};
  options.heading = polish(repricing ? " MAG.  INDEKS             STARA CENA    CENA NOWA  NR PRZECENY"
                                     : " MAG.  INDEKS             CENA  STAN KART.  STAN FAKT.  NR REMANENTU");
  // Reads whatever record the table stands on. Padding and then cutting to 74 fills columns 3 to
  // 76, just inside the frame at columns 2 and 77, so a short row leaves no remains of a longer
  // one.
  options.paint = [&](int r, char, bool highlighted) {
    console.screen().write(r, 3, catalogue::padded(rowText(t, repricing), 74).substr(0, 74),
                           screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
  };
  // The title row lies outside the list's rectangle (rows 6 to 20), so it needs a guard of its
  // own.
  const console::ScreenRegionGuard titleRow(console.screen(), console::Rect{3, 0, 3, 79});
  console.screen().write(3, 18, polish(" WYKAZ KARTOTEK WYBRANYCH DO INWENTARYZACJI "),
                         screen::roleAttr(screen::role::Highlighted));
  // Any result other than 1 counts as no choice; after 1 the table stands on the chosen record.
  if (screen::pickList(console, scope, options) != 1) return std::nullopt;
  return t.recno();
}

}  // namespace

void showChosenCards() {
  console::Console* console = console::currentConsole();
  table::Table* t = xbase::context().extension<table::WorkAreas>().currentTable();
  if (console == nullptr || t == nullptr) return;
  const std::uint32_t from = t->recno();
  const int order = t->order();
  t->setOrder(1);
  const std::optional<std::uint32_t> chosen =
      chosenCard(*console, *t, documents::textValue("A_ZB") == "PC", documents::textValue("NRREM"));
  // The register's own order comes back before the move, so the record is reached under the order
  // the register browses in; without a choice that is the record it started from.
  t->setOrder(order);
  t->goTo(chosen.value_or(from));
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

void showChosenCardsOf(int tableNumber, bool repricing, const std::string& number) {
  console::Console* console = console::currentConsole();
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // Declared before the table use and therefore destroyed after it: the table opened here is let
  // go before the area state is.
  const table::SavedAreaState kept(areas);
  catalogue::TableUse cards(tableNumber, "");
  if (console == nullptr || !cards) return;
  areas.select(cards->area());
  cards->setOrder(1);
  // The record picked is ignored, as there is no register to move to it.
  chosenCard(*console, *cards, repricing, number);
}

void registerChosenCardsList(xbase::FunctionTable& table) {
  table.add("HELPPCIW", [](xbase::Args&) {
    showChosenCards();
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::stocktaking
