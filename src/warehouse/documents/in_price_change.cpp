#include "warehouse/documents/in_price_change.h"

#include <cmath>
#include <memory>
#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_posting_rules.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/documents/approved_changes.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

bool receiptInEffect(const DocumentPosition& p) { return p.key.sign == "+" ? p.quantity > 0 : p.quantity < 0; }

// The product card's average price taken again from its stock cards as
// the unit sees them (not under a fixed card price); false when the product
// card could not be locked.
bool averageFollows(cards::CardStore& store, const std::string& index) {
  if (valuationMethod() == 'E') return true;
  const auto product = store.findProduct(index);
  if (!product) return true;
  std::optional<cards::ProductCard> locked = store.products().lock(product->recno, false);
  if (!locked) return false;
  const double average = cards::averagePrice(cards::totalsOf(store.stockCardsOf(index)), priceDecimals());
  if (average != 0) locked->price = average;
  store.products().update(product->recno, *locked);
  return true;
}

// Under lot valuation, the receipt's lot takes the new price: found by its
// number at the old price and still holding exactly the receipt, so that
// the lots move with the card's value. False when there is no such lot
// (its goods partly issued, or topped up by another receipt) or it could
// not be locked.
bool lotFollows(cards::CardStore& store, const DocumentPosition& position, double newPrice) {
  const double quantity = std::fabs(position.quantity);
  for (const auto& held : store.lotsOf(position.key.warehouse, position.index)) {
    const cards::Lot& lot = held.record;
    if (lot.number != position.lot || !xbase::tolerantEqual(lot.purchasePrice, position.price)) continue;
    if (!xbase::tolerantEqual(lot.stock, quantity)) return false;
    std::optional<cards::Lot> locked = store.lots().lock(held.recno, false);
    if (!locked) return false;
    locked->purchasePrice = newPrice;
    store.lots().update(held.recno, *locked);
    return true;
  }
  return false;
}

// One attempt as one unit of work; none when a unit an ended process left
// had to be finished first (the records are read again then).
std::optional<InPriceOutcome> changeOnce(std::uint32_t recno, double newPrice) {
  const bool lots = valuationMethod() == 'R';
  cards::CardUnit unit(lots);
  catalogue::TableChanges<DocumentPosition>* positions =
      unit.valid() ? unit.table<DocumentPosition>(tablesOf(DocumentSet::Approved).positions) : nullptr;
  if (positions == nullptr) return InPriceOutcome::NotChanged;
  std::optional<DocumentPosition> position = positions->lock(recno, false);
  if (!position) return InPriceOutcome::NotChanged;
  if (!inPriceChangeOffered(*position, trimmedValue("MKCMC"))) return InPriceOutcome::NotOffered;
  cards::CardStore& store = unit.store();
  const auto found = store.findStockCard(position->key.warehouse, position->index);
  if (!found) return InPriceOutcome::NotOffered;
  const std::optional<cards::StockCard> card = store.stockCards().lock(found->recno, false);
  if (!card) return InPriceOutcome::NotChanged;
  if (card->stocktaking || card->repricing) return InPriceOutcome::NotOffered;
  const bool receipt = receiptInEffect(*position);
  // An issue under lots went out at its lots' prices, which stay.
  if (lots && !receipt) return InPriceOutcome::NotOffered;
  if (lots && !lotFollows(store, *position, newPrice)) return InPriceOutcome::NotChanged;
  cards::StockCard repriced =
      repricedByPosition(*card, receipt, position->quantity, position->price, newPrice, valueDecimals());
  if (lots && repriced.stock != 0) repriced.price = xbase::xround(repriced.value / repriced.stock, priceDecimals());
  store.stockCards().update(found->recno, repriced);
  if (!averageFollows(store, position->index)) return InPriceOutcome::NotChanged;
  position->price = newPrice;
  positions->update(recno, *position);
  if (unit.commit()) return InPriceOutcome::Changed;
  return std::nullopt;
}

// The highlighted approved IN position of the positions register.
std::optional<std::uint32_t> highlightedInPosition() {
  table::Table* positions = positionTable(SetSide::Browsed);
  if (!inPositionRegister() || browsedSet() != DocumentSet::Approved || positions == nullptr || positions->eof() ||
      numberValue("IL_REK") <= 0)
    return std::nullopt;
  if (kindFromCode(trimmed(currentRecord<DocumentPosition>(*positions).key.kind)) != DocumentKind::IN)
    return std::nullopt;
  return positions->recno();
}

bool changeHighlightedPrice() {
  const std::optional<std::uint32_t> recno = highlightedInPosition();
  console::Console* console = console::currentConsole();
  if (!recno || console == nullptr || !userHasRight(1)) return false;
  const DocumentPosition position = currentRecord<DocumentPosition>(*positionTable(SetSide::Browsed));
  if (!inPriceChangeOffered(position, trimmedValue("MKCMC"))) return false;
  Value price(position.price);
  screen::FormField field(std::make_unique<console::Get>(-1, -1, console::bindTo(price), "R_CENA", textValue("MEMGR")));
  if (screen::formDialog(*console, polish("Zmiana ceny i wart.obrotów w KM"), {&field}, screen::DialogOptions{}) == 0)
    return false;
  const InPriceOutcome outcome = changeInPositionPrice(*recno, price.numOr(position.price));
  if (outcome == InPriceOutcome::NotChanged) catalogue::ask(polish("Nie wykonano zmiany"), {});
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
  return outcome == InPriceOutcome::Changed;
}

}  // namespace

cards::StockCard repricedByPosition(cards::StockCard card, bool receipt, double quantity, double oldPrice,
                                    double newPrice, int valueDecimals) {
  const double change = xbase::xround(std::fabs(quantity) * (newPrice - oldPrice), valueDecimals);
  cards::PeriodSums* const sums[] = {&card.month, &card.year};
  for (cards::PeriodSums* period : sums) {
    double& value = receipt ? period->receiptValue : period->issueValue;
    value = xbase::xround(value + change, valueDecimals);
  }
  card.value = xbase::xround(card.value + (receipt ? change : -change), valueDecimals);
  return card;
}

bool inPriceChangeOffered(const DocumentPosition& position, std::string_view warehouseMonth) {
  return kindFromCode(trimmed(position.key.kind)) == DocumentKind::IN && !passedToAccounting(position) &&
         trimmed(position.postedMonth) == warehouseMonth;
}

InPriceOutcome changeInPositionPrice(std::uint32_t approvedRecno, double newPrice) {
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt)
    if (const std::optional<InPriceOutcome> outcome = changeOnce(approvedRecno, newPrice)) return *outcome;
  return InPriceOutcome::NotChanged;
}

void registerInPriceChange(xbase::FunctionTable& table) {
  table.add("AKTUIN", [](xbase::Args&) { return Value(changeHighlightedPrice()); }, xbase::Reach::Program);
}

}  // namespace gm::documents
