// Reservations for other purposes on the tables: writing one (new, changed
// or moved to another card) with its stock cards' REZIN, deleting one, the
// recount of a card's REZIN from its records (LICZ_REZ) and the purge of
// expired ones that the month close runs (KMROLDDEL).
//
// Each write is one card unit (card_unit.h): the stock cards it changes
// are locked first and read under the lock, the limit is checked on what
// was read, and the reservation and the cards are written together or not
// at all - so two workstations reserving the last units of a card at once
// are checked one after the other, and a card that cannot be locked
// refuses the write instead of leaving REZIN stale. Questions and messages
// go through the dialog port. Acts on the current context; one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/xbase/date.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/reservation_rules.h"

namespace gm::cards {

inline constexpr int kReservationsTable = 84;

// How a reservation is written: into a blank record the caller has just
// added for it, and whether the user has already agreed to pass the limit.
struct ReservationWrite {
  bool blankRecord = false;
  bool overLimitAccepted = false;
};

// Writes `reservation` (its quantity in the base unit) as a new record, or
// in place of record `recno`. The card of its warehouse and index is made
// when missing. Over the limit the user is asked (unless already agreed);
// "Nie" keeps the reservation. False, with the message shown, when refused.
bool saveReservation(std::optional<std::uint32_t> recno, Reservation reservation, ReservationWrite how = {});

// Deletes the record and lowers its card's REZIN; "Nie można zdjąć
// rezerwacji!" and false when the card is missing or locked.
bool removeReservation(std::uint32_t recno);

// LICZ_REZ: compares the card's REZIN with the sum of its records and,
// when they differ and the user agrees, sets REZIN to the sum. True when
// REZIN was changed.
bool recountOtherReservations(std::string_view warehouse, std::string_view index);

// KMROLDDEL: deletes the reservations whose term is before `today`,
// lowering their cards' REZIN; a reservation whose card is missing stays.
// The deleted rows are dropped from the file only when it can be had
// exclusively. False (with "Nie skasowano wszystkich przeterminowanych
// rezerwacji") when some could not be deleted.
bool purgeExpiredReservations(xbase::Date today);

// Registers LICZ_REZ(warehouse, index) and KMROLDDEL().
void registerReservationFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
