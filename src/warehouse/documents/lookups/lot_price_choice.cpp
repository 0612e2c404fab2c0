/*
 * Offers a list on a position's purchase price and writes what is picked into the session's
 * position variables. TAB_CENA enters through chooseLotOrPrice, which reads the document's kind,
 * date and index from the session and lets priceChoiceFor pick the lot list, the stock card list
 * or nothing. Either list reports whether something was chosen, and a choice outside repricing is
 * followed by the selling-price step. That step comes last because it may overwrite a selling
 * price the lot has just given. DS_KCN repaints a card row in a table that is already open.
 */
#include "warehouse/documents/lookups/lot_price_choice.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/lot_choice.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/documents/customer_price_list.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/lookups/table_lists.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using enum DocumentKind;
using xbase::Args;
using xbase::Value;

constexpr int kNewCurrencyYear = 1995;
constexpr int kCardRow = 10, kCardLeft = 22, kCardRight = 57;

bool oneOf(DocumentKind kind, std::initializer_list<DocumentKind> kinds) {
  return std::ranges::find(kinds, kind) != kinds.end();
}

// Padding to the field's width makes parts joined into a key start at the right column: a
// two-character value in a four-wide field gets two blanks. A table without the field leaves the
// text as it is.
std::string fieldPadded(table::Table& t, std::string_view field, std::string_view text) {
  const int index = t.layout().find(field);
  return index < 0 ? std::string(text) : padded(text, static_cast<std::size_t>(t.layout().field(index).width));
}

// A blank unit counts as "M". Any other value comes back untrimmed, so a caller building a name
// from it has to trim it.
std::string unitOfPosition() {
  const std::string unit = textValue("R_WYR");
  return trimmed(unit).empty() ? std::string("M") : unit;
}

// DS_KCN: the current stock card's price (blank when hidden from the
// user) and quantity.
void paintCardPrice(table::Table& cards, int row, int left, bool highlighted) {
  console::Console* console = console::currentConsole();
  if (console == nullptr || cards.eof()) return;
  // The hiding applies to the price alone; the quantity is shown to every user.
  const std::string text = " " + cards::unlessHidden(cards::priceText(fieldNumber(cards, "CENAAKT"))) + " " +
                           cards::quantityText(fieldNumber(cards, "STANAKT"));
  // Padding to 36 columns (22 to 57) lets the highlight fill the row and wipes longer text painted
  // there before.
  console->screen().write(row, left, padded(text, static_cast<std::size_t>(kCardRight - kCardLeft + 1)),
                          screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
}

void put(std::string_view variable, const Value& value) { putLookupValue(variable, value); }

// What a chosen lot gives the position.
void takeLot(const cards::Lot& lot, bool repricingNewIndex) {
  // Returns before the other fields, so the lot number, batch and purchase price already in the
  // position stay untouched.
  if (repricingNewIndex) return put("R_CENA1", Value(lot.purchasePrice));
  put("R_NRKOL", Value(lot.number));
  put("R_CENA", Value(lot.purchasePrice));
  put("R_WAZNYDO", Value(lot.validUntil));
  put("R_LOKALIZ", Value(lot.location));
  put("R_PARTIA", Value(lot.batch));
  put("R_NRSER", Value(lot.serial));
  put("R_NOWE1", Value(lot.orderInfo));
  if (textValue("F") == "D" && currentKind() != PC) put("R_CENA1", Value(lot.salePrice));
}

bool chooseLot(const std::string& index, bool repricingNewIndex) {
  const std::optional<cards::WarehouseMonth> month = cards::readWarehouseMonth(textValue("MKCMC"));
  const xbase::Date date = dateValue("R_DATAD");
  // The check is skipped when the warehouse month cannot be read or the document has no date; the
  // list then opens as usual.
  if (month && !date.empty() && lotsRefusedByYear(month->year, date.year())) {
    catalogue::ask(polish("Nie można w dokumentach roku 1995 wybierać podpowiedzi ze specyfikacji dostaw roku 1994"),
                   {});
    return false;
  }
  return cards::chooseCardLot(unitOfPosition(), textValue("R_MAGAZYN"), index, [&](const cards::Lot& lot) {
    takeLot(lot, repricingNewIndex);
  });
}

bool chooseCardPrice(const std::string& index) {
  catalogue::TableUse cards(cards::kStockCardsTable, "");
  if (!cards) return false;
  // Set from the callback alone, so leaving the list without a choice returns false and no selling
  // price is looked up.
  bool chosen = false;
  TableList list;
  list.opened = cards.get();
  // Warehouse first, then index, each at full field width; unpadded, a short warehouse code would
  // run into the index and match other cards.
  list.prefix = fieldPadded(*cards, "MAGAZYN", textValue("R_MAGAZYN")) + fieldPadded(*cards, "SWW", index);
  list.rect = console::Rect{kCardRow, kCardLeft, kCardRow, kCardRight};
  list.heading = polish("Podpowiedź z kartoteki Magazynowej");
  list.paint = [](table::Table& t, int row, bool highlighted) { paintCardPrice(t, row, kCardLeft, highlighted); };
  list.chosen = [&](table::Table& t) {
    put("R_CENA", Value(fieldNumber(t, "CENAAKT")));
    chosen = true;
  };
  runTableList(list);
  return chosen;
}

// The selling price the service module and the customer price lists give
// after a choice.
void sellingPriceAfterChoice(DocumentKind kind, const std::string& index) {
  if (kind == PC) return;
  // Runs before the customer price list, which writes the same R_CENA1. For an RW with both
  // switches on, levels[3] goes in first and stays only if the contractor has no price for the
  // index.
  if (switchOn("MEMSERWIS") && oneOf(kind, {RW, MM})) {
    cards::CardStore store(false);
    if (const auto product = store.valid() ? store.findProduct(index) : std::nullopt)
      put("R_CENA1", Value(product->record.levels[3]));
  }
  if (switchOn("MEMCENNIK"))
    if (const std::optional<double> price = customerListPrice(textValue("R_OPIS"), index))
      put("R_CENA1", Value(*price));
}

}  // namespace

// The order of the tests matters: 'R' is tested before the kind, so a PZ under 'R' gets lots but
// under any other method nothing. Under 'E' a WZ gets nothing, while an MM still gets the stock
// card.
PriceChoice priceChoiceFor(DocumentKind kind, char valuationMethod, bool unitKeepsCards) {
  if (!unitKeepsCards) return PriceChoice::None;
  if (valuationMethod == 'R') return PriceChoice::Lots;
  if (oneOf(kind, {PZ, ZW, PW, MW, PC})) return PriceChoice::None;
  if (valuationMethod == 'E' && oneOf(kind, {WZ, RW, WD})) return PriceChoice::None;
  return PriceChoice::StockCard;
}

bool lotsRefusedByYear(int warehouseYear, int documentYear) {
  // Just this one pair of years is refused: 1994 with 1995 gives true, 1994 with 1996 or 1995 with
  // 1995 gives false.
  return warehouseYear == kNewCurrencyYear - 1 && documentYear == kNewCurrencyYear;
}

void chooseLotOrPrice(bool repricingNewIndex) {
  const std::optional<DocumentKind> kind = currentKind();
  if (!kind) return;
  // Prices of documents from 1995 on are shown in the new currency's pictures.
  const xbase::Date date = dateValue("R_DATAD");
  // A named object, so it lives until the function ends and covers the painting of the lists. An
  // empty date counts as before 1995.
  const cards::PricePicturesKept pictures(!date.empty() && date.year() >= kNewCurrencyYear);
  const std::string index = textValue(repricingNewIndex ? "R_NIND" : "R_SWW");
  const bool chosen = [&] {
    // The switch name is built from the unit, so a blank unit reads "MEMKM".
    switch (priceChoiceFor(*kind, valuationMethod(), switchOn("MEMK" + trimmed(unitOfPosition())))) {
      case PriceChoice::Lots: return chooseLot(index, repricingNewIndex);
      // chooseCardPrice writes R_CENA, not the new price R_CENA1, so it is not opened for a
      // repriced index.
      case PriceChoice::StockCard: return !repricingNewIndex && chooseCardPrice(index);
      case PriceChoice::None: return false;
    }
    return false;
  }();
  if (chosen && !repricingNewIndex) sellingPriceAfterChoice(*kind, index);
}

void registerLotPriceChoice(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("TAB_CENA", [](Args& a) {
    // A missing argument counts as "a", the ordinary choice.
    chooseLotOrPrice(trimmed(std::string(a[0].strOr("a"))) == "a1");
    return Value();
  }, Reach::Program);
  table.add("DS_KCN", [](Args& a) {
    if (table::Table* cards = catalogue::openedTable(cards::kStockCardsTable))
      paintCardPrice(*cards, static_cast<int>(a[0].numOr(kCardRow)), static_cast<int>(numberValue("X_KP")) + 1,
                     switchOn("WS_WYS"));
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
