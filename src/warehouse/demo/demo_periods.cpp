/*
 * Picks free cards of one warehouse and splits them between a stocktaking and a repricing. The
 * sorted list from freeIndexes is cut in two, its first cards going to the stocktaking and the
 * next to the repricing, so no card lands in both. The number entry comes first, then the
 * selections, and countRows runs after them because it fills in rows that must already exist. A
 * step that fails ends the work with no result.
 */
#include "warehouse/demo/demo_periods.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/catalogue/table_records.h"
#include "platform/codepage/unicode.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/periods/repricing/repricing_selection.h"
#include "warehouse/periods/stocktaking/number_register.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"
#include "warehouse/periods/stocktaking/stocktaking_selection.h"
#include "warehouse/periods/stocktaking/stocktaking_tables.h"

namespace gm::warehouse {

namespace {

// One card for each of the three outcomes countRows deals out; the two selections together need
// six.
constexpr int kCardsEach = 3;
constexpr double kRepricingFactor = 0.9;

// The warehouse's cards with stock, in index order, but those of `kept`.
std::optional<std::vector<std::string>> freeIndexes(const std::string& warehouse, const std::set<std::string>& kept) {
  catalogue::TableUse cards(cards::kStockCardsTable, "");
  if (!cards) return std::nullopt;
  catalogue::RecordMap<cards::StockCard> map(cards->layout(), {"MAGAZYN", "SWW", "STANAKT"});
  std::vector<std::string> indexes;
  for (std::uint32_t recno = 1; recno <= cards->recordCount(); ++recno) {
    cards->goTo(recno);
    const cards::StockCard card = map.read(*cards);
    // Stock below 1 is passed over, so a card holding 0.5 is not offered. The index is compared
    // with `kept` exactly as read, untrimmed, so the set must hold it in the same form.
    if (card.warehouse == warehouse && card.stock >= 1 && !kept.contains(card.index)) indexes.push_back(card.index);
  }
  // Sorting makes the choice depend on the indexes and not on the order of the records.
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

// Both ends of the range are the same index, which narrows a selection to a single card.
stocktaking::CardRange only(const std::string& warehouse, const std::string& index) {
  return {warehouse, catalogue::trimmed(index), catalogue::trimmed(index)};
}

// The rows of the stocktaking counted in turn over, under and as booked.
bool countRows(const std::string& number) {
  catalogue::TableUse use(stocktaking::kCountRowsTable, "");
  if (!use) return false;
  catalogue::TableRecords<stocktaking::CountRow> rows(*use);
  int turn = 0;
  for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
    std::optional<stocktaking::CountRow> row = rows.lock(recno, false);
    if (!row) return false;
    if (row->number == number) {
      const double steps[] = {1, -1, 0};
      // Books of 5, 8 and 2 become counts of 6, 7 and 2; a book of 0.4 counted one under gives 0,
      // not -0.6. The turn moves on only for rows of this number, so other stocktakings do not
      // shift the pattern.
      row->counted = std::max(0.0, row->book + steps[turn++ % 3]);
      rows.write(recno, *row);
      use->commit();
    }
    // Rows of other numbers were locked as well, so the release stands outside the condition; a
    // changed row is committed before it.
    use->unlockRecord(recno);
  }
  return true;
}

}  // namespace

std::optional<DemoPeriodsWritten> openDemoPeriods(const std::string& warehouse, const std::set<std::string>& kept) {
  const std::optional<std::vector<std::string>> indexes = freeIndexes(warehouse, kept);
  // Checked before anything is written, so a warehouse with too few cards gets no number entry.
  if (!indexes || std::ssize(*indexes) < 2 * kCardsEach) return std::nullopt;
  const std::string number = stocktaking::stocktakingNumber(1);
  {
    // The inner block lets go of these tables before the selections start.
    stocktaking::StocktakingTables tables(true);
    if (!tables.valid()) return std::nullopt;
    stocktaking::addNumberEntry(tables.list(), {number, codepage::pl852("Inwentaryzacja roczna"), false, false});
  }
  DemoPeriodsWritten written;
  for (int i = 0; i < kCardsEach; ++i) {
    const stocktaking::SelectionResult selected =
        stocktaking::selectCards({number, only(warehouse, (*indexes)[static_cast<std::size_t>(i)]), "", "", false,
                                  false, false});
    if (!selected.opened || selected.interrupted) return std::nullopt;
    written.counted += selected.selected;
  }
  if (!countRows(number)) return std::nullopt;
  // Positions 3 to 5 of the sorted list, just after the stocktaking's 0 to 2.
  for (int i = kCardsEach; i < 2 * kCardsEach; ++i) {
    repricing::RepricingRequest request;
    request.number = number;
    request.description = codepage::pl852("Przecena posezonowa");
    request.cards = only(warehouse, (*indexes)[static_cast<std::size_t>(i)]);
    request.method = repricing::PriceMethod::Multiplier;
    request.factor = kRepricingFactor;
    const stocktaking::SelectionResult selected = repricing::selectForRepricing(request);
    if (!selected.opened || selected.interrupted) return std::nullopt;
    written.repriced += selected.selected;
  }
  return written;
}

}  // namespace gm::warehouse
