// The stock reservations of working documents: which positions hold one
// (REZWZ for issues, REZPZ for receipts), what a save, an update or a
// deletion changes on the stock cards, and the reservable-stock question
// of the quantity field (REZ_IL).
//
// A position's mark WSK_REZ says whether it holds its reservation, and
// every change goes through the same rule: the old reservation (when the
// stored position is marked) is released and the new one (when the saved
// position reserves) is made, summed per card and field, so that a position
// whose quantity falls to 0 or below, a receipt, and a position whose index
// changes all keep their cards right. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"
#include "warehouse/documents/document_kind.h"

namespace gm::documents {

enum class ReservationField { Issues, Receipts };  // REZWZ, REZPZ

struct ReservationSettings {
  bool reserveNewPositions = false;  // MKCREZ "T": the default mark of a new position
  bool otherDocuments = false;       // MEMREZDOK: MM, RW and IN issues reserve too
  bool receipts = false;             // MKCREZPZ "T": PZ positions reserve what they will bring
};

// The field a position of the kind and sign reserves on, if it may reserve.
std::optional<ReservationField> reservationField(DocumentKind kind, char sign, const ReservationSettings& settings);

// What one position holds (or would hold) on a stock card.
struct Reservation {
  std::string warehouse, index;  // the card, as stored (padded)
  ReservationField field = ReservationField::Issues;
  double quantity = 0;
};

// A position of the working set as the rule needs it.
struct ReservingPosition {
  DocumentKind kind = DocumentKind::PZ;
  char sign = ' ';
  std::string warehouse, index;
  double quantity = 0;
  bool marked = false;  // WSK_REZ "T" (stored), or the buffer's R_WSK_REZ
};

// The reservation of a position, when it holds one: marked, reserving kind
// and a positive quantity.
std::optional<Reservation> reservationOf(const ReservingPosition& position, const ReservationSettings& settings);

// A change of one card's reserved quantity; the card's field never goes
// below 0.
struct ReservationChange {
  std::string warehouse, index;
  ReservationField field = ReservationField::Issues;
  double delta = 0;
};

// The changes that turn `before` (the stored position's reservation; none
// for a new one) into `after` (none for a deletion), one per card and field,
// zero changes left out.
std::vector<ReservationChange> reservationChanges(const std::optional<Reservation>& before,
                                                  const std::optional<Reservation>& after);

// The changes summed per card and field, zero sums left out.
std::vector<ReservationChange> mergedChanges(const std::vector<ReservationChange>& changes);

// The field after a change.
double reservedAfter(double reserved, double delta);

// REZ_IL: whether the quantity of an outgoing reserving position exceeds
// what the card can still reserve, and the numbers of the question. The
// display formula counts every reservation less the expected deliveries,
// so the question and "Do wydania" agree.
struct ReservableStock {
  bool exceeded = false;
  double stock = 0, reserved = 0, available = 0;
};
ReservableStock reservableStock(const cards::StockCard& card, double quantity, double ownReservedBefore);

}  // namespace gm::documents
