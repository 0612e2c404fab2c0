/*
 * Compares a figure stored on each stock card with the sum of the records behind it, lots for
 * stock and price, reservations for the other-purposes quantity, and can write the sum back. The
 * find functions walk the cards and return the differing ones; the repair functions take that list
 * only as a choice of cards and compute the sums again under lock. The two run functions add the
 * rights check, the messages and the confirmation around them. Search and repair share the same
 * summing and rounding, so a repaired card agrees at the next check unless its records change.
 */
#include "warehouse/cards/card_checks.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/reservations.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

constexpr int kByCard = 1;  // the lots: WYR + MAGAZYN + SWW + NRKOL; the cards: MAGAZYN + SWW

// Stored and summed figures are both rounded to these decimals before they are compared, so tiny
// floating-point remainders do not count as differences.
int quantityDecimals() { return intValue("A_ROU1", 3); }
int priceDecimals() { return intValue("A_ROU2", 2); }

// The key leaves out the lot number, the last part of the order, so it matches every lot of the
// card. The unit is padded to its column width because a shorter text would shift the warehouse
// and index behind it.
std::vector<Lot> lotsOfCard(catalogue::TableRecords<Lot>& lots, const StockCard& card) {
  std::vector<Lot> found;
  const std::string key = catalogue::padded(card.unit, lots.width("WYR")) + card.warehouse + card.index;
  for (auto& held : lots.every(kByCard, key)) found.push_back(std::move(held.record));
  return found;
}

// Here the index comes first and the warehouse last, unlike the lots' key; the parts must follow
// the order of the table they search. The sum is rounded once, at the end, and is 0 for a card
// without reservations.
double reservedOnRecords(catalogue::TableRecords<Reservation>& reservations, const StockCard& card) {
  const std::string key = card.index + catalogue::padded(kWarehouseUnit, reservations.width("WYR")) + card.warehouse;
  double sum = 0;
  for (const auto& held : reservations.every(1, key)) sum += held.record.quantity;
  return xbase::xround(sum, quantityDecimals());
}

// Every stock card with what `summed` gives for it, when `differs`; the
// cards walked up to an Esc.
template <class Summed>
std::vector<CardFinding> walkCards(Summed summed) {
  const LiveRecordsOnly live;
  std::vector<CardFinding> findings;
  catalogue::TableUse cards(kStockCardsTable, "");
  if (!cards) return findings;
  catalogue::TableRecords<StockCard> records(*cards);
  // The empty key matches every card. Esc is asked about after a card has been examined, so that
  // card's finding is kept in the list returned.
  for (const auto& held : records.every(kByCard, "")) {
    if (std::optional<CardFinding> finding = summed(held.record)) findings.push_back(std::move(*finding));
    if (stopRequested()) break;
  }
  return findings;
}

// Each found card locked, `write` applied to it as it is under the lock;
// an Esc stops after the card in hand.
template <class Write>
int repairEach(std::span<const CardFinding> findings, bool withLots, Write write) {
  // Each card gets a unit of its own and is committed separately, so stopping halfway keeps the
  // cards already written. The count covers successful commits only and can be lower than the
  // number of findings.
  int written = 0;
  for (std::size_t i = 0; i < findings.size() && !(i > 0 && stopRequested()); ++i) {
    const CardFinding& finding = findings[i];
    CardUnit unit(withLots);
    if (!unit.valid()) break;
    // The card is looked up again by warehouse and index, as it may have changed since the search.
    // One that is gone or cannot be locked is skipped, and the next is tried.
    const auto card = unit.store().findStockCard(finding.warehouse, finding.index);
    std::optional<StockCard> locked = card ? unit.store().stockCards().lock(card->recno, false) : std::nullopt;
    if (!locked) continue;
    // The change is applied to the record as read under the lock, so fields that others altered
    // since the search are not overwritten with old values.
    write(unit, *locked);
    unit.store().stockCards().update(card->recno, *locked);
    if (unit.commit()) ++written;
  }
  return written;
}

std::string number(double x, int decimals) { return xbase::formatNumberWithComma(x, 14, decimals); }

std::vector<std::string> findingLines(std::span<const CardFinding> findings, LotCheck what) {
  const int decimals = what == LotCheck::Price ? priceDecimals() : quantityDecimals();
  // The 8 extra blanks for prices have their counterpart in the heading built by runLotCheck; the
  // two must change together or the columns no longer line up.
  const std::string gap = what == LotCheck::Price ? std::string(8, ' ') : std::string();
  std::vector<std::string> lines;
  const auto shown = [what, decimals](double x) {
    return what == LotCheck::Price ? pictured(x, "MEMGR", 14, decimals) : number(x, decimals);
  };
  for (const CardFinding& f : findings)
    lines.push_back(f.warehouse + " " + f.index + gap + shown(f.onCard) + shown(f.summed));
  return lines;
}

// KMZSPEC. A repair first lists what it would change, then asks.
void runLotCheck(bool repair, LotCheck what) {
  // Without the setting R the function ends silently, before any rights check or message.
  if (textValue("MKCKMCENA") != "R") return;
  if (repair && !repairAllowed()) return;
  const bool price = what == LotCheck::Price;
  const std::string subject = std::string(price ? "cenę" : "stan i wartość") + ";wg " +
                              (price ? "cen" : " stanu i wartości") + " w zbiorze specyfikacji dostaw";
  if (!repair) tell("Funkcja obliczy " + subject + ";Jeśli wielkości będą różne;wyświetli odpowiedni komunikat");
  WorkMessages messages;
  if (!messages.valid()) return;
  const PricePicturesKept pictures;
  const std::vector<CardFinding> findings = findLotDisagreements(what);
  if (findings.empty()) {
    tell(std::string(price ? "Ceny" : "Stany") + " są zgodne ze specyfikacjami");
    return;
  }
  tell("Wykazano błędów:" + countText(static_cast<double>(findings.size()), 5));
  // Right-aligns a title over a figure 14 wide: the 10 characters of Cena w: KM get 4 blanks in
  // front, KMP gets 11. A title must not exceed 14 characters, because the unsigned subtraction
  // would wrap round.
  const auto column = [](std::string_view text) { return std::string(14 - text.size(), ' ') + std::string(text); };
  // The index column takes its width from the first finding, which exists because an empty list
  // has already returned above. With DL_MG 3 the warehouse title is padded to 4, matching the code
  // and the blank after it in each line.
  const std::string heading = catalogue::padded("Mag.", static_cast<std::size_t>(intValue("DL_MG", 3)) + 1) +
                              catalogue::padded("Indeks", findings.front().index.size()) + (price ? std::string(8, ' ') : std::string()) +
                              column(price ? "Cena w: KM" : "Stan w: KM") + column("KMP");
  listFindings(messages, findingLines(findings, what),
               {std::string("Naliczanie ") + (price ? "ceny" : "stanów") + " KM ze specyfikacji", heading});
  if (!repair) return;
  const std::string question = "Funkcja naliczy " + subject + ";Jeśli wielkości będą różne;wstawi do " +
                               (price ? "odpowiedniego pola" : "odpowiednich pól") +
                               " w Kartotece Magazynowej;WYKONAĆ ?";
  // Nothing has been written up to this point, so refusing leaves the cards as they were and the
  // list still shown.
  if (!repairConfirmed(question)) return;
  const int written = repairFromLots(findings, what);
  tell(std::string("Poprawiono ") + (price ? "cenę" : "stan i wartość") + " w " +
       countText(static_cast<double>(written), 7) + " kartotekach");
}

// NAL_REZ_IN.
void runReservationCheck(bool repair) {
  // The confirmation comes before the search here, not after a list as in the lot check, and it is
  // asked only of a user allowed to repair.
  if (repair && (!repairAllowed() ||
                 !repairConfirmed("Funkcja naliczy rezerwacje inne w Kartotekach Magazynowych;wg zbioru "
                                  "rezerwacji na inne cele;WYKONAĆ ?")))
    return;
  const std::vector<CardFinding> findings = findReservationDisagreements();
  if (findings.empty()) {
    tell("Rezerwacje inne naliczone były poprawnie");
    return;
  }
  // A repair reports the cards actually written, a plain check the cards found to differ.
  const std::size_t count = repair ? static_cast<std::size_t>(repairReservations(findings)) : findings.size();
  const std::string text = repair ? "Poprawiono ilość rezerwacji w " : "Niepoprawna ilość rezerwacji w ";
  tell(text + countText(static_cast<double>(count), 7) + " kartotekach");
}

}  // namespace

// The price is the average weighted by stock: 2 pieces at 10 and 1 at 13 give stock 3, value 33
// and price 11. Stock is rounded before the zero test, so a remainder such as 0.0004 at 3 decimals
// gives price 0 instead of a division by almost nothing. The value itself is returned unrounded.
LotSums lotSums(std::span<const Lot> lots, int quantityDecimals, int priceDecimals) {
  LotSums sums;
  for (const Lot& lot : lots) {
    sums.stock += lot.stock;
    sums.value += lot.purchasePrice * lot.stock;
  }
  sums.stock = xbase::xround(sums.stock, quantityDecimals);
  sums.price = sums.stock == 0 ? 0 : xbase::xround(sums.value / sums.stock, priceDecimals);
  return sums;
}

bool disagreesWithLots(const StockCard& card, const LotSums& sums, LotCheck what, int quantityDecimals,
                       int priceDecimals) {
  // A card whose own stock rounds to zero is never reported for its price, since the lots then
  // have no meaningful average to hold against it.
  if (what == LotCheck::Price)
    return xbase::xround(card.stock, quantityDecimals) != 0 && xbase::xround(card.price, priceDecimals) != sums.price;
  return xbase::xround(card.stock, quantityDecimals) != sums.stock;
}

std::vector<CardFinding> findLotDisagreements(LotCheck what) {
  catalogue::TableUse lotsUse(kLotsTable, "");
  if (!lotsUse) return {};
  catalogue::TableRecords<Lot> lots(*lotsUse);
  const int q = quantityDecimals(), p = priceDecimals();
  // The lots table stays open for the whole walk and is searched once per card. A finding keeps
  // the card's figure as stored, but the sum already rounded.
  return walkCards([&](const StockCard& card) -> std::optional<CardFinding> {
    const LotSums sums = lotSums(lotsOfCard(lots, card), q, p);
    if (!disagreesWithLots(card, sums, what, q, p)) return std::nullopt;
    return what == LotCheck::Price ? CardFinding{card.warehouse, card.index, card.price, sums.price}
                                   : CardFinding{card.warehouse, card.index, card.stock, sums.stock};
  });
}

std::vector<CardFinding> findReservationDisagreements() {
  catalogue::TableUse use(kReservationsTable, "");
  if (!use) return {};
  catalogue::TableRecords<Reservation> reservations(*use);
  const int q = quantityDecimals();
  return walkCards([&](const StockCard& card) -> std::optional<CardFinding> {
    const double summed = reservedOnRecords(reservations, card);
    if (xbase::xround(card.reserved.other, q) == summed) return std::nullopt;
    return CardFinding{card.warehouse, card.index, card.reserved.other, summed};
  });
}

int repairFromLots(std::span<const CardFinding> findings, LotCheck what) {
  const int q = quantityDecimals(), p = priceDecimals();
  // The lots are read again through the unit's own store, hence the unit opened with lots, and the
  // sums in the findings are not used. A price repair changes only the price; a stock repair sets
  // stock and value together, so both come from the same lots.
  return repairEach(findings, true, [&](CardUnit& unit, StockCard& card) {
    std::vector<Lot> lots;
    for (const auto& held : unit.store().lotsOf(card.warehouse, card.index)) lots.push_back(held.record);
    const LotSums sums = lotSums(lots, q, p);
    if (what == LotCheck::Price) {
      card.price = sums.price;
    } else {
      card.stock = sums.stock;
      card.value = xbase::xround(sums.value, intValue("A_ROU", 2));
    }
  });
}

int repairReservations(std::span<const CardFinding> findings) {
  catalogue::TableUse use(kReservationsTable, "");
  if (!use) return 0;
  catalogue::TableRecords<Reservation> reservations(*use);
  // The reservations are summed while the card is locked, which brings in reservations added or
  // removed since the search.
  return repairEach(findings, false, [&](CardUnit&, StockCard& card) {
    card.reserved.other = reservedOnRecords(reservations, card);
  });
}

void registerCardCheckFunctions(xbase::FunctionTable& table) {
  table.add("KMZSPEC", [](xbase::Args& a) {
    // Only 5 as the second argument selects the price check; a missing argument or any other
    // number selects stock. The function returns true whatever was found or refused.
    runLotCheck(repairMode(a[0]), a[1].numOr(3) == 5 ? LotCheck::Price : LotCheck::Stock);
    return xbase::Value(true);
  }, xbase::Reach::Program);
  table.add("NAL_REZ_IN", [](xbase::Args& a) {
    runReservationCheck(repairMode(a[0]));
    return xbase::Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
