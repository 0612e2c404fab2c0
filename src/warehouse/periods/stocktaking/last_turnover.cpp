/*
 * Scans the approved positions once from the first record to the last, keeping the greatest pair
 * of posting month and date; no order is needed.
 */
#include "warehouse/periods/stocktaking/last_turnover.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"

namespace gm::stocktaking {

std::optional<LastTurnover> lastTurnover() {
  catalogue::TableUse use(documents::tablesOf(documents::DocumentSet::Approved).positions, "");
  // A table that cannot be opened gives the same empty result as one without positions.
  if (!use) return std::nullopt;
  catalogue::TableRecords<documents::DocumentPosition> records(*use);
  std::optional<std::pair<int, xbase::Date>> latest;
  std::optional<LastTurnover> found;
  for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
    const documents::DocumentPosition p = records.read(recno);
    if (use->deleted()) continue;
    const auto month = cards::readWarehouseMonth(p.postedMonth);
    // The month decides before the date, and an unreadable month counts as 0.
    const std::pair<int, xbase::Date> when{month ? month->ordinal() : 0, p.date};
    // On a tie the earlier record stays.
    if (latest && when <= *latest) continue;
    latest = when;
    found = LastTurnover{p.date, p.key.warehouse + " " + p.key.kind + p.key.sign + " " + catalogue::trimmed(p.key.number)};
  }
  return found;
}

}  // namespace gm::stocktaking
