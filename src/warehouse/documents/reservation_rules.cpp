/*
 * Decides which positions reserve stock and reduces a change of position to deltas per card and
 * field. reservationOf() asks reservationField() for the field; reservationChanges() takes the
 * reservations before and after and passes both through mergedChanges(). reservedAfter() and
 * reservableStock() then do the arithmetic on a card's figures. Nothing here reads or writes a
 * table.
 */
#include "warehouse/documents/reservation_rules.h"

#include <algorithm>

#include "warehouse/cards/stock_formulas.h"

namespace gm::documents {

std::optional<ReservationField> reservationField(DocumentKind kind, char sign, const ReservationSettings& settings) {
  switch (kind) {
    case DocumentKind::WZ:
    case DocumentKind::WD: return ReservationField::Issues;
    case DocumentKind::MM:
    case DocumentKind::RW:
      // Any sign but '+' reserves here, a blank one included, while IN below needs exactly '-'.
      if (settings.otherDocuments && sign != '+') return ReservationField::Issues;
      return std::nullopt;
    case DocumentKind::IN:
      if (settings.otherDocuments && sign == '-') return ReservationField::Issues;
      return std::nullopt;
    case DocumentKind::PZ:
      if (settings.receipts) return ReservationField::Receipts;
      return std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<Reservation> reservationOf(const ReservingPosition& position, const ReservationSettings& settings) {
  if (!position.marked || position.quantity <= 0) return std::nullopt;
  const std::optional<ReservationField> field = reservationField(position.kind, position.sign, settings);
  if (!field) return std::nullopt;
  return Reservation{position.warehouse, position.index, *field, position.quantity};
}

std::vector<ReservationChange> mergedChanges(const std::vector<ReservationChange>& changes) {
  std::vector<ReservationChange> merged;
  for (const ReservationChange& c : changes) {
    const auto same = std::ranges::find_if(merged, [&](const ReservationChange& m) {
      // The texts are compared as they stand, so padding has to be the same on both sides for two
      // changes to meet in one entry.
      return m.warehouse == c.warehouse && m.index == c.index && m.field == c.field;
    });
    if (same == merged.end()) merged.push_back(c);
    else same->delta += c.delta;
  }
  // Runs after the summing, since a zero may arise only there: -10 and 10 on one card cancel out,
  // and that card need not be locked at all.
  std::erase_if(merged, [](const ReservationChange& c) { return c.delta == 0; });
  return merged;
}

std::vector<ReservationChange> reservationChanges(const std::optional<Reservation>& before,
                                                  const std::optional<Reservation>& after) {
  std::vector<ReservationChange> changes;
  // The old quantity goes in negated. From 10 to 4 on the same card gives -10 + 4 = -6; if the
  // index changed, the old card gets -10 and the new one 4.
  if (before) changes.push_back({before->warehouse, before->index, before->field, -before->quantity});
  if (after) changes.push_back({after->warehouse, after->index, after->field, after->quantity});
  return mergedChanges(changes);
}

double reservedAfter(double reserved, double delta) { return std::max(0.0, reserved + delta); }

ReservableStock reservableStock(const cards::StockCard& card, double quantity, double ownReservedBefore) {
  ReservableStock result;
  result.stock = card.stock;
  // The position's own earlier reservation is taken out, or it would compete with itself. With
  // stock 10, 7 shown as reserved and 2 of them its own, 5 remain reserved and 5 available: a
  // quantity of 5 fits, 6 exceeds.
  result.reserved = cards::reservedForDisplay(card.reserved) - ownReservedBefore;
  result.available = std::max(0.0, card.stock - result.reserved);
  result.exceeded = card.stock < result.reserved + quantity;
  return result;
}

}  // namespace gm::documents
