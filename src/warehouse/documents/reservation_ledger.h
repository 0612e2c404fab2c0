// The reservations of working positions written on the stock cards (unit
// "M", catalogue 72). The cards a save, an update or a deletion changes are
// locked together first (the lock loop asks, keeping other locks); only
// when every one is held are any written, so a position and its cards
// never part: a refused save, an abandoned form or a failed write leaves
// every card as it was.
//
// A change may wait between the check and the write of a position: lock()
// in the check, apply() when the record is written, release() when the
// form is left without a write. The pending changes of the session are
// pendingReservations(). A receipt's reservation on a card that does not
// exist makes the card (index, warehouse, unit, start and change dates
// today, user). One thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/xbase/context.h"
#include "warehouse/documents/reservation_rules.h"

namespace gm::documents {

class ReservationLedger {
 public:
  ReservationLedger() = default;
  ~ReservationLedger() { release(); }
  ReservationLedger(const ReservationLedger&) = delete;
  ReservationLedger& operator=(const ReservationLedger&) = delete;

  // Locks the cards of the changes (those already pending stay locked);
  // false, with "Nie można zaktualizować rezerwacji w Kartotece
  // Magazynowej", when one cannot be locked - nothing is held then.
  bool lock(const std::vector<ReservationChange>& changes);
  // Writes the pending changes and lets their cards go.
  void apply();
  // Lets the cards go without writing.
  void release();
  bool pending() const { return !held_.empty(); }

 private:
  struct Held {
    std::uint32_t recno = 0;
    ReservationChange change;
  };
  std::vector<Held> held_;
};

// The ledger of the session's position being saved.
struct PendingReservations {
  explicit PendingReservations(xbase::Context&) {}
  ReservationLedger ledger;
};
ReservationLedger& pendingReservations();

// Locks and applies at once; false (nothing written) when a card could
// not be locked.
bool changeReservations(const std::vector<ReservationChange>& changes);

}  // namespace gm::documents
