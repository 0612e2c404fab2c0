// The rotation of delivery lots: which lots have rested - delivered after
// one date and before another, with no approved position of their card
// from the second date to a third - with the quantity their delivery
// brought, what is left of them, and the card's last receipt and issue
// before the rest. Rows of one document may be merged, and only the
// untouched deliveries kept.
//
// rotationOf and finishRotation are pure; approvedPositionsOf reads the
// approved positions of a card (catalogue 77) on the current context.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

struct RotationLimits {
  xbase::Date deliveredAfter, idleFrom, idleTo;  // "Dostawa po", "Brak ruchu od", " do:"
  bool mergeDocuments = false;  // " sumować dostawy z tego samego dokumentu"
  bool untouchedOnly = false;   // "całość w magazynie"
};

// An approved position of the card: its date, sign ("+", "-"), kind,
// number, quantity and lot.
struct RotationPosition {
  xbase::Date date;
  std::string sign, kind, number, lot;
  double quantity = 0;
};

struct RotationRow {
  std::string warehouse, index, document;
  xbase::Date delivered, lastReceipt, lastIssue;
  double deliveredQuantity = 0, remainder = 0, cardStock = 0;
};

// The lot's row, or none when its delivery date is outside the limits or
// its card moved during the rest. `positions` are the card's approved
// positions in date order.
std::optional<RotationRow> rotationOf(const Lot& lot, std::span<const RotationPosition> positions, double cardStock,
                                      const RotationLimits& limits);

// The rows merged by warehouse, index and document when asked, and only
// those whose remainder is all their delivery brought when asked.
std::vector<RotationRow> finishRotation(std::vector<RotationRow> rows, const RotationLimits& limits,
                                        int quantityDecimals);

// The approved positions of the card from `from` on, in date order.
std::vector<RotationPosition> approvedPositionsOf(std::string_view warehouse, std::string_view index, xbase::Date from);

}  // namespace gm::cards
