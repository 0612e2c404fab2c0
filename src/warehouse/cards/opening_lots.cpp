/*
 * Saves or removes an opening lot and brings its stock card and product into line within one card
 * unit. Both routines open the unit, lock card and product, change the lot, recompute the sums and
 * commit last; a failure on the way returns before the commit. The sums come from a list of lots
 * built here, which must already reflect the change.
 */
#include "warehouse/cards/opening_lots.h"

#include <algorithm>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/lot_balance_rules.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/lot_rules.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;

// Returns false so that a caller can show the message and fail in one statement. The text must
// already be in the program's code page.
bool refuse(std::string_view message) {
  catalogue::ask(message, {});
  return false;
}

// The card and product of a lot, locked for the unit.
struct LockedCard {
  catalogue::Held<StockCard> card;
  catalogue::Held<ProductCard> product;
};

// Both routines take their locks here, card before product; one fixed order keeps two users from
// each holding what the other waits for. A missing record and one that cannot be locked give the
// same message.
std::optional<LockedCard> lockCardAndProduct(CardStore& store, std::string_view warehouse, std::string_view index) {
  const auto card = store.findStockCard(warehouse, index);
  std::optional<StockCard> lockedCard = card ? store.stockCards().lock(card->recno) : std::nullopt;
  if (!lockedCard) {
    refuse("Nie zaktualizowano kart. magazynowej");
    return std::nullopt;
  }
  const auto product = store.findProduct(index);
  std::optional<ProductCard> lockedProduct = product ? store.products().lock(product->recno) : std::nullopt;
  if (!lockedProduct) {
    refuse(polish("Nie zaktualizowano kart. produktów"));
    return std::nullopt;
  }
  return LockedCard{{card->recno, *lockedCard}, {product->recno, *lockedProduct}};
}

// The lots of a card as the unit holds them, but for the record `left`.
std::vector<Lot> lotsOfCard(CardStore& store, const StockCard& card, std::optional<std::uint32_t> left = {}) {
  std::vector<Lot> lots;
  for (const auto& held : store.lotsOf(card.warehouse, card.index))
    if (held.recno != left) lots.push_back(held.record);
  return lots;
}

// The card from the lots it keeps and the product from its cards.
void resum(CardStore& store, LockedCard& locked, std::span<const Lot> lots) {
  // The card is updated before the product is summed, because the product's figures are taken from
  // the store's cards, this one among them.
  setCardFromLots(locked.card.record, sumLots(lots, intValue("A_ROU", 2), true), intValue("A_ROU2", 2));
  store.stockCards().update(locked.card.recno, locked.card.record);
  setProductFromCards(locked.product.record, store.stockCardsOf(locked.product.record.index), intValue("A_ROU2", 2));
  store.products().update(locked.product.recno, locked.product.record);
}

}  // namespace

bool saveOpeningLot(std::optional<std::uint32_t> recno, Lot lot, xbase::Date delivered, bool blankRecord) {
  CardUnit unit(true);
  if (!unit.valid()) return false;
  CardStore& store = unit.store();
  std::optional<LockedCard> locked = lockCardAndProduct(store, lot.warehouse, lot.index);
  if (!locked) return false;
  const std::vector<catalogue::HeldRef<Lot>> lots = store.lotsOf(lot.warehouse, lot.index);
  std::vector<Lot> records;
  // Kept in the same order as `lots`, so `self` is a valid position in both.
  for (const auto& held : lots) records.push_back(held.record);
  std::optional<std::size_t> self;
  std::optional<std::string> number;
  // Three cases: a blank record already made for the lot and a lot without a record both get a new
  // number, while an existing lot keeps the tail of its own.
  if (recno && blankRecord) {
    if (!store.lots().lock(*recno)) return false;
    number = newLotNumber(records, delivered);
  } else if (recno) {
    const auto at = std::ranges::find_if(lots, [&](const auto& held) { return held.recno == *recno; });
    // A record that is not among this card's lots is not locked, and the save fails.
    const std::optional<Lot> before = at == lots.end() ? std::nullopt : store.lots().lock(*recno);
    if (!before) return false;
    self = static_cast<std::size_t>(at - lots.begin());
    const std::optional<std::string> code = lotDateCode(delivered);
    // Only the date part is replaced. When the date has no code, the number stays empty and the
    // save is refused below.
    if (code) number = *code + before->number.substr(kLotCodeWidth);
  } else {
    number = newLotNumber(records, delivered);
  }
  if (!number) return refuse(polish("Nie można nadać numeru dostawy z tą datą"));
  // `self` leaves the lot's own entry out of the comparison, so saving it with an unchanged date
  // is not taken for a duplicate.
  if (lotNumberTaken(records, *number, self)) return refuse(polish("Nr kolejny dostawy już jest!"));

  // Unit, warehouse and index come from the locked card, whatever the caller passed, so the lot
  // agrees with the card it is summed into.
  lot.unit = locked->card.record.unit;
  lot.warehouse = locked->card.record.warehouse;
  lot.index = locked->card.record.index;
  lot.number = *number;
  lot.documentKind = "BO";
  if (recno) store.lots().update(*recno, lot);
  else store.lots().append(lot);
  // The card's lots with this one as written (a record just made for it is
  // not yet under the card's key).
  std::vector<Lot> kept = records;
  if (self) kept[*self] = lot;
  else kept.push_back(lot);
  resum(store, *locked, kept);
  return unit.commit();
}

bool removeOpeningLot(std::uint32_t recno) {
  CardUnit unit(true);
  if (!unit.valid()) return false;
  CardStore& store = unit.store();
  // Read before any lock, since the lot itself tells which card and product to lock.
  const Lot lot = store.lots().read(recno);
  std::optional<LockedCard> locked = lockCardAndProduct(store, lot.warehouse, lot.index);
  if (!locked || !store.lots().lock(recno)) return false;
  store.lots().remove(recno);
  // The removed record is left out by number, so the sums do not depend on whether the store still
  // lists it.
  resum(store, *locked, lotsOfCard(store, locked->card.record, recno));
  return unit.commit();
}

}  // namespace gm::cards
