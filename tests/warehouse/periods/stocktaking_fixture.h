// The data set of the stocktaking tests: the approval tests' data set
// (warehouses "  1" and "  2", March 2024, a user of level 1) with helpers
// that select a warehouse into stocktaking "    1", type counts into its
// rows and read the stocktaking tables back.
#pragma once

#include "library/catalogue/table_records.h"
#include "warehouse/documents/approval_fixture.h"
#include "warehouse/periods/stocktaking/stocktaking_close.h"
#include "warehouse/periods/stocktaking/stocktaking_selection.h"
#include "warehouse/periods/stocktaking/stocktaking_tables.h"

namespace gm::stocktaking {

inline const std::string kNumber = stocktakingNumber(1);

class StocktakingTest : public documents::ApprovalTest {
 protected:
  explicit StocktakingTest(const char* valuation = "S") : ApprovalTest(valuation), valuation_(valuation) {}

  void listEntry(bool perLot) {
    set.append(kStocktakingListTable, NumberEntry{kNumber, "Remanent", perLot, false});
  }
  SelectionResult select(const char* warehouse, bool perLot = false, bool nonZeroOnly = false) {
    listEntry(perLot);
    SelectionRequest request;
    request.number = kNumber;
    request.cards.warehouse = warehouse;
    request.nonZeroOnly = nonZeroOnly;
    request.perLot = perLot;
    return selectCards(request);
  }
  // Types a count (and a surplus price) into the card's row.
  void count(const char* warehouse, const char* index, double counted, double surplusPrice = -1) {
    catalogue::TableUse use(kCountRowsTable, "");
    catalogue::TableRecords<CountRow> records(*use);
    for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
      CountRow row = records.read(recno);
      if (row.warehouse != warehouse || catalogue::trimmed(row.index) != index) continue;
      row.counted = counted;
      if (surplusPrice >= 0) row.surplusPrice = surplusPrice;
      ASSERT_TRUE(records.lock(recno));
      records.write(recno, row);
      use->unlockAll();
      return;
    }
    ADD_FAILURE() << "no row for " << index;
  }
  // Types a count into a lot's row.
  void countLot(const char* index, const char* lot, double counted) {
    catalogue::TableUse use(kLotCountRowsTable, "");
    catalogue::TableRecords<LotCountRow> records(*use);
    for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
      LotCountRow row = records.read(recno);
      if (catalogue::trimmed(row.index) != index || catalogue::trimmed(row.lot) != lot) continue;
      row.counted = counted;
      ASSERT_TRUE(records.lock(recno));
      records.write(recno, row);
      use->unlockAll();
      return;
    }
    ADD_FAILURE() << "no lot row " << index << " " << lot;
  }
  CloseResult close(const char* warehouse = "", xbase::Date date = xbase::Date::fromYmd(2024, 3, 20)) {
    return closeStocktaking({kNumber, warehouse, date});
  }
  std::vector<CountRow> rows() { return live(set.records<CountRow>(kCountRowsTable)); }
  std::vector<LotCountRow> lotRows() { return live(set.records<LotCountRow>(kLotCountRowsTable)); }
  std::vector<NumberEntry> entries() {
    auto all = set.records<NumberEntry>(kStocktakingListTable);
    std::erase_if(all, [](const NumberEntry& e) { return catalogue::trimmed(e.number).empty(); });
    return all;
  }

  std::string valuation_;
};

}  // namespace gm::stocktaking
