/*
 * Finds slow-moving lots by comparing each delivery with the later movements of its card.
 * approvedPositionsOf loads a card's positions in date order, rotationOf turns one lot and those
 * positions into a row or rejects it, and finishRotation merges and filters the rows once all are
 * gathered. Just the first of these reads a table.
 */
#include "warehouse/cards/lot_rotation.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/lot_code.h"

namespace gm::cards {
namespace {

using catalogue::trimmed;

constexpr int kApprovedPositionsTable = 77;
constexpr int kByCardAndDate = 2;  // WYR + MAGAZYN + SWW + DTOS(DATAD) + PRZYROZ + RODZDOK + NRDOK

// Both ends are included, and an empty bound leaves that side open.
bool within(xbase::Date d, xbase::Date from, xbase::Date to) {
  return (from.empty() || !(d < from)) && (to.empty() || !(to < d));
}

// The sign of the quantity counts too: a "-" position of -5 is a receipt, and a "+" position of -5
// is an issue.
bool isReceipt(const RotationPosition& p) { return (p.sign == "+" && p.quantity > 0) || (p.sign == "-" && p.quantity <= 0); }

// The quantity the lot's delivery brought: its document's receipt on the
// delivery date, the one naming the lot when several do.
double deliveredQuantity(const Lot& lot, xbase::Date delivered, std::span<const RotationPosition> positions) {
  std::optional<double> found;
  for (const RotationPosition& p : positions) {
    if (!(p.date == delivered) || p.sign != "+" || trimmed(p.kind) != trimmed(lot.documentKind) ||
        trimmed(p.number) != trimmed(lot.documentNumber))
      continue;
    // A position naming the lot wins at once; otherwise the first match is used, not a sum, and 0
    // when nothing matches.
    if (p.lot == lot.number) return p.quantity;
    if (!found) found = p.quantity;
  }
  return found.value_or(0);
}

}  // namespace

std::optional<RotationRow> rotationOf(const Lot& lot, std::span<const RotationPosition> positions, double cardStock,
                                      const RotationLimits& limits) {
  const xbase::Date delivered = lotDate(lot.number);
  if (delivered.empty()) return std::nullopt;
  // Both limits are strict: a lot delivered on the `deliveredAfter` day or on the `idleFrom` day
  // is left out.
  if (!limits.deliveredAfter.empty() && !(limits.deliveredAfter < delivered)) return std::nullopt;
  if (!limits.idleFrom.empty() && !(delivered < limits.idleFrom)) return std::nullopt;
  RotationRow row{lot.warehouse, lot.index, trimmed(lot.documentKind) + " " + trimmed(lot.documentNumber), delivered,
                  {}, {}, deliveredQuantity(lot, delivered, positions), lot.stock, cardStock};
  for (const RotationPosition& p : positions) {
    if (p.date < delivered) continue;
    // The positions belong to the whole card, so a movement of another lot in the idle period also
    // rejects this one. The test stands before the PC skip, so PC documents count here although
    // they never set the last dates. Without `idleFrom` it is off, whatever `idleTo` holds.
    if (!limits.idleFrom.empty() && within(p.date, limits.idleFrom, limits.idleTo)) return std::nullopt;
    if (trimmed(p.kind) == "PC") continue;
    if (isReceipt(p)) {
      if (within(p.date, limits.deliveredAfter, limits.idleFrom) && row.lastReceipt < p.date) row.lastReceipt = p.date;
    } else if (within(p.date, {}, limits.idleFrom) && row.lastIssue < p.date) {
      row.lastIssue = p.date;
    }
  }
  return row;
}

std::vector<RotationRow> finishRotation(std::vector<RotationRow> rows, const RotationLimits& limits,
                                        int quantityDecimals) {
  // Merging must come before the untouched test. Two lots of one document with 10 of 10 and 3 of 5
  // left become 13 of 15 and are dropped together; tested first, the full lot would have stayed.
  if (limits.mergeDocuments) {
    std::vector<RotationRow> merged;
    for (RotationRow& row : rows) {
      const auto same = std::ranges::find_if(merged, [&row](const RotationRow& m) {
        return m.warehouse == row.warehouse && m.index == row.index && m.document == row.document;
      });
      if (same == merged.end()) {
        merged.push_back(std::move(row));
        continue;
      }
      // The card stock is not added, because the merged rows share one card and each already
      // carries its whole stock.
      same->deliveredQuantity += row.deliveredQuantity;
      same->remainder += row.remainder;
      same->lastReceipt = std::max(same->lastReceipt, row.lastReceipt);
      same->lastIssue = std::max(same->lastIssue, row.lastIssue);
    }
    rows = std::move(merged);
  }
  if (limits.untouchedOnly)
    std::erase_if(rows, [quantityDecimals](const RotationRow& r) {
      return !xbase::tolerantEqual(r.remainder, r.deliveredQuantity, quantityDecimals);
    });
  return rows;
}

std::vector<RotationPosition> approvedPositionsOf(std::string_view warehouse, std::string_view index, xbase::Date from) {
  std::vector<RotationPosition> found;
  const table::SavedAreaState kept(workAreas());
  catalogue::TableUse positions(kApprovedPositionsTable, "");
  // A table that cannot be opened gives the same empty list as a card without movements.
  if (!positions) return found;
  table::Table& t = *positions;
  t.setOrder(kByCardAndDate);
  const std::string card = paddedTo(t, "WYR", kWarehouseUnit) + paddedTo(t, "MAGAZYN", warehouse) + paddedTo(t, "SWW", index);
  // A soft seek lands on the card's first position on or after `from`. Its result is not tested,
  // because the card comparison in the loop ends the walk when the card has none.
  t.seek(xbase::Value(card + xbase::toDtos(from)), true, false);
  const auto number = [&t](const char* name) { return t.field(t.layout().find(name)).numOr(0); };
  for (; !t.eof(); t.skip(1)) {
    if (fieldText(t, "WYR") + fieldText(t, "MAGAZYN") + fieldText(t, "SWW") != card) break;
    const xbase::Value date = t.field(t.layout().find("DATAD"));
    found.push_back({date.isDate() ? date.date() : xbase::Date(), fieldText(t, "PRZYROZ"), fieldText(t, "RODZDOK"),
                     fieldText(t, "NRDOK"), fieldText(t, "NRKOL"), number("ILOSC")});
  }
  return found;
}

}  // namespace gm::cards
