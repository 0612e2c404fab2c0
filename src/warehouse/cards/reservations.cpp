/*
 * Keeps each reservation record and the reserved.other amount of its stock card in step. Saving,
 * removing, recounting and purging open a CardUnit, lock the rows they change, work from the
 * values read under those locks and end with commit; an early return leaves before the commit.
 * Saving, removing and purging move the card's amount by a difference, while the recount replaces
 * it with a fresh sum. The lookups share one index order, whose key starts with index, unit and
 * warehouse.
 */
#include "warehouse/cards/reservations.h"

#include <cmath>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using ReservationTable = catalogue::TableChanges<Reservation>;

constexpr int kByIndexAndCard = 1;  // SWW + WYR + MAGAZYN + KLIENT

int quantityDecimals() { return intValue("A_ROU1", 3); }

// Shows the message and returns false, so a caller can end with `return refuse(...)`.
bool refuse(std::string_view message) {
  catalogue::ask(message, {});
  return false;
}

// The keys in order 1 of a card's reservations and of one of them, padded
// as the table holds them.
std::string cardKey(ReservationTable& table, std::string_view index, std::string_view warehouse) {
  catalogue::TableRecords<Reservation>& r = table.records();
  // Padding keeps each part at its column in the key: at an SWW width of 5, "AB" must become "AB
  // ", or the unit would slide into the index part. Without the customer the key is a prefix that
  // covers the reservations of the card for every customer.
  return catalogue::padded(index, r.width("SWW")) + catalogue::padded(kWarehouseUnit, r.width("WYR")) +
         catalogue::padded(warehouse, r.width("MAGAZYN"));
}
std::string keyOf(ReservationTable& table, std::string_view index, std::string_view warehouse, std::string_view customer) {
  return cardKey(table, index, warehouse) + catalogue::padded(customer, table.records().width("KLIENT"));
}

// The stock card, locked for the unit; none with `problem` set when it
// cannot be had.
std::optional<catalogue::Held<StockCard>> lockCard(CardStore& store, std::string_view warehouse, std::string_view index) {
  // The search only supplies the record number; the quantities come from the copy that lock
  // returns, so they are current. None means either no such card or a card that could not be
  // locked, and callers who need the difference must search again.
  const auto found = store.findStockCard(warehouse, index);
  if (!found) return std::nullopt;
  std::optional<StockCard> locked = store.stockCards().lock(found->recno);
  if (!locked) return std::nullopt;
  return catalogue::Held<StockCard>{found->recno, *locked};
}

// The card must already be locked by the caller. Rounding after each change stops binary fractions
// from piling up: at 3 decimals, 1.2 plus 0.8333 is stored as 2.033. A negative change releases a
// quantity.
void addToReserved(CardStore& store, catalogue::Held<StockCard>& card, double change) {
  card.record.reserved.other = xbase::xround(card.record.reserved.other + change, quantityDecimals());
  store.stockCards().update(card.recno, card.record);
}

// This text has Polish letters and goes through polish() where it is used; the next two are plain
// ASCII and are passed as they stand.
const char* const kCannotRelease = "Nie można zdjąć rezerwacji!";
const char* const kCardNotWritten = "Nie zaktualizowano kart. magazynowej";
const char* const kNotAllPurged = "Nie skasowano wszystkich przeterminowanych rezerwacji";

}  // namespace

// The card's amount moves by one of three routes. A new reservation of 8 adds 8; a change from 5
// to 8 on the same card adds 3; a move to another card takes 5 off the old card and adds 8 to the
// new one.
bool saveReservation(std::optional<std::uint32_t> recno, Reservation reservation, ReservationWrite how) {
  if (const std::optional<std::string> refusal = reservationQuantityRefusal(reservation.quantity))
    return refuse(*refusal);
  CardUnit unit(false);
  ReservationTable* table = unit.valid() ? unit.table<Reservation>(kReservationsTable) : nullptr;
  if (table == nullptr) return false;
  CardStore& store = unit.store();
  // Brought to the table's form before the key is built, and the unit is set here whatever the
  // caller passed.
  reservation.unit = catalogue::padded(kWarehouseUnit, table->records().width("WYR"));
  reservation.warehouse = store.warehouseText(reservation.warehouse);
  reservation.index = store.indexText(reservation.index);

  const std::string key = keyOf(*table, reservation.index, reservation.warehouse, reservation.customer);
  // The key includes the customer, so a card holds one reservation per customer. When a record is
  // being changed it finds itself under this key and must not count as a duplicate.
  for (const auto& same : table->stored(kByIndexAndCard, key))
    if (!recno || same.recno != *recno) return refuse(polish("Taka rezerwacja już jest!"));

  std::optional<Reservation> before;
  // Read again under the lock, because the old quantity and card decide what is released below.
  if (recno && !(before = table->lock(*recno))) return false;
  if (how.blankRecord) before.reset();  // a record just made for this reservation: nothing held before
  // Trimmed on both sides, so a difference in padding alone is not taken for a move, which would
  // lock and adjust the same card twice.
  const bool sameCard = before && catalogue::trimmed(before->warehouse) == catalogue::trimmed(reservation.warehouse) &&
                        catalogue::trimmed(before->index) == catalogue::trimmed(reservation.index);
  const double previous = sameCard ? before->quantity : 0;

  std::optional<catalogue::Held<StockCard>> card = lockCard(store, reservation.warehouse, reservation.index);
  // Finding the card now means that it exists but could not be locked. Without this check it would
  // be treated as missing and a second card appended for the same index.
  if (!card && store.findStockCard(reservation.warehouse, reservation.index)) return refuse(kCardNotWritten);
  // A missing card never passes the limit, so the user is asked before one is made, unless the
  // excess was accepted beforehand.
  if (!how.overLimitAccepted && !withinReservationLimit(card ? &card->record : nullptr, reservation.quantity, previous)) {
    const std::string question =
        reservationLimitQuestion(card ? &card->record : nullptr, catalogue::trimmed(reservation.warehouse),
                                 catalogue::trimmed(reservation.index), reservation.quantity, previous, quantityDecimals());
    // Only "Nie", the second button, goes on with the write; any other answer returns to the form
    // with nothing committed.
    if (catalogue::ask(question, {"Tak", "Nie"}) != 2) return false;
  }
  // The new card starts with nothing reserved; the common step below adds the quantity to it as to
  // any other card.
  if (!card) {
    StockCard made;
    made.unit = reservation.unit;
    made.warehouse = reservation.warehouse;
    made.index = reservation.index;
    made.openingDate = reservation.date.empty() ? xbase::today() : reservation.date;
    card = catalogue::Held<StockCard>{store.stockCards().append(made), made};
  }
  if (before && !sameCard) {
    std::optional<catalogue::Held<StockCard>> old = lockCard(store, before->warehouse, before->index);
    // The move is given up as a whole: the new card has not been raised yet and the unit is not
    // committed.
    if (!old) return refuse(polish(kCannotRelease));
    addToReserved(store, *old, -before->quantity);
  }
  addToReserved(store, *card, reservation.quantity - previous);
  if (recno) table->update(*recno, reservation);
  else table->append(reservation);
  return unit.commit();
}

bool removeReservation(std::uint32_t recno) {
  CardUnit unit(false);
  ReservationTable* table = unit.valid() ? unit.table<Reservation>(kReservationsTable) : nullptr;
  if (table == nullptr) return false;
  // The quantity and card to release come from the locked record, not from what a screen may still
  // show.
  const std::optional<Reservation> reservation = table->lock(recno);
  if (!reservation) return false;
  std::optional<catalogue::Held<StockCard>> card = lockCard(unit.store(), reservation->warehouse, reservation->index);
  if (!card) return refuse(polish(kCannotRelease));
  addToReserved(unit.store(), *card, -reservation->quantity);
  table->remove(recno);
  return unit.commit();
}

// What REZIN of the card says and what the card's reservations sum to,
// read only; none without the card or the reservations.
struct OtherReserved {
  double onCard = 0, summed = 0;
};
std::optional<OtherReserved> otherReserved(std::string_view warehouse, std::string_view index) {
  CardStore store(false);
  catalogue::TableUse use(kReservationsTable, "");
  const auto found = store.valid() && use ? store.findStockCard(warehouse, index) : std::nullopt;
  if (!found) return std::nullopt;
  catalogue::TableRecords<Reservation> records(*use);
  const std::string key = catalogue::padded(index, records.width("SWW")) +
                          catalogue::padded(kWarehouseUnit, records.width("WYR")) +
                          catalogue::padded(warehouse, records.width("MAGAZYN"));
  double summed = 0;
  // The sum is rounded once at the end, to the same decimals as the card's amount, so that the two
  // can be compared.
  for (const auto& held : records.every(kByIndexAndCard, key)) summed += held.record.quantity;
  return OtherReserved{found->record.reserved.other, xbase::xround(summed, quantityDecimals())};
}

// A check that finds the card right changes nothing and starts no unit of
// work; the recount is written under the card's lock, summed again there.
bool recountOtherReservations(std::string_view warehouse, std::string_view index) {
  const std::optional<OtherReserved> seen = otherReserved(warehouse, index);
  if (!seen) return false;
  const int decimals = quantityDecimals();
  const std::string shownIndex = catalogue::trimmed(index);
  if (xbase::xround(seen->onCard, decimals) == seen->summed) {
    catalogue::ask(recountAgrees(shownIndex), {});
    return false;
  }
  // No lock is held while the question waits for its answer.
  if (catalogue::ask(recountQuestion(shownIndex, seen->onCard, seen->summed, decimals), {"Tak", "Nie"}) != 1)
    return false;
  CardUnit unit(false);
  ReservationTable* table = unit.valid() ? unit.table<Reservation>(kReservationsTable) : nullptr;
  if (table == nullptr) return refuse(kCardNotWritten);
  std::optional<catalogue::Held<StockCard>> card = lockCard(unit.store(), warehouse, index);
  if (!card) return refuse(kCardNotWritten);
  // The sum seen before the question may be out of date by now, so the records are added up again
  // with the card locked, and that sum is written.
  double summed = 0;
  for (const auto& held : table->stored(kByIndexAndCard, cardKey(*table, index, warehouse)))
    summed += held.record.quantity;
  card->record.reserved.other = xbase::xround(summed, decimals);
  unit.store().stockCards().update(card->recno, card->record);
  return unit.commit();
}

bool purgeExpiredReservations(xbase::Date today) {
  std::vector<std::uint32_t> expired;
  {
    // Record numbers are gathered first and this use of the table ends with the block, so no row
    // is removed while the index is being walked.
    catalogue::TableUse use(kReservationsTable, "");
    if (!use) return refuse(kNotAllPurged);
    catalogue::TableRecords<Reservation> records(*use);
    for (const auto& held : records.every(kByIndexAndCard, ""))
      if (reservationExpired(held.record, today)) expired.push_back(held.recno);
  }
  bool all = true;
  // One unit for each reservation: a locked card or record holds back that one alone, and the
  // others are still deleted.
  for (std::uint32_t recno : expired) {
    CardUnit unit(false);
    ReservationTable* table = unit.valid() ? unit.table<Reservation>(kReservationsTable) : nullptr;
    const std::optional<Reservation> reservation = table ? table->lock(recno, false) : std::nullopt;
    if (!reservation || !reservationExpired(*reservation, today)) {
      // A record that could not be locked counts as a failure; one whose term was moved on since
      // the first pass is simply left.
      all = all && reservation.has_value();
      continue;
    }
    // A missing card leaves the reservation without spoiling the result, so a failed lock after
    // this point means the card is in use.
    if (!unit.store().findStockCard(reservation->warehouse, reservation->index)) continue;
    std::optional<catalogue::Held<StockCard>> card =
        lockCard(unit.store(), reservation->warehouse, reservation->index);
    if (!card) {
      all = false;
      continue;
    }
    addToReserved(unit.store(), *card, -reservation->quantity);
    table->remove(recno);
    // The commit stands first on purpose: with `all` in front, one earlier failure would skip
    // every later commit.
    all = unit.commit() && all;
  }
  // Tried only when the table is not already open here. Failing to get it exclusively does not
  // change the result, as the rows are already marked deleted.
  if (catalogue::openedTable(kReservationsTable) == nullptr) {
    catalogue::TableUse exclusive(kReservationsTable, "XE");
    if (exclusive) exclusive->pack();
  }
  if (!all) refuse(kNotAllPurged);
  return all;
}

void registerReservationFunctions(xbase::FunctionTable& table) {
  // From the card register's Shift+F7: the stock card the register stands
  // on, whose form buffer follows the recount.
  table.add("LICZ_REZ", [](xbase::Args& a) {
    // With a text argument the recount runs for the given card and touches no form buffer;
    // otherwise it takes the card under the KM alias.
    if (a[0].isText()) return xbase::Value(recountOtherReservations(a[0].str(), a[1].strOr("")));
    table::Table* cards = tableOfAlias("KM");
    if (cards == nullptr || cards->eof()) return xbase::Value(false);
    const std::string warehouse = fieldText(*cards, "MAGAZYN"), index = fieldText(*cards, "SWW");
    const bool changed = recountOtherReservations(warehouse, index);
    if (changed && sessionValue("R_REZIN") != nullptr) {
      // Going to the same record again comes before the field is read, so the buffer takes the
      // recounted amount.
      cards->goTo(cards->recno());
      setValue("R_REZIN", xbase::Value(cards->field(cards->layout().find("REZIN")).numOr(0)));
    }
    return xbase::Value(changed);
  }, xbase::Reach::Program);
  table.add("KMROLDDEL", [](xbase::Args&) {
    purgeExpiredReservations(xbase::today());
    // True even when some reservations stayed; the user has then already seen the message.
    return xbase::Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
