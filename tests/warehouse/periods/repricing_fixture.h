// The data set of the repricing tests: the stocktaking tests' data set
// with a selection of warehouse "  1" (or every warehouse) into repricing
// "    7", new prices typed into its lines and the lines read back.
#pragma once

#include "stocktaking_fixture.h"
#include "warehouse/periods/repricing/repricing_records.h"
#include "warehouse/periods/repricing/repricing_selection.h"

namespace gm::repricing {

inline const std::string kRepricing = stocktaking::stocktakingNumber(7);

class RepricingTest : public documents::ApprovalTest {
 protected:
  explicit RepricingTest(const char* valuation = "S") : ApprovalTest(valuation) {}

  stocktaking::SelectionResult select(double multiplier, const std::string& number = kRepricing,
                                      const char* warehouse = "  1") {
    RepricingRequest request;
    request.number = number;
    request.description = "Przecena";
    request.cards.warehouse = warehouse;
    request.factor = multiplier;
    return selectForRepricing(request);
  }
  std::vector<RepricingLine> lines() {
    auto all = set.records<RepricingLine>(kRepricingLinesTable);
    std::erase_if(all, [](const RepricingLine& l) { return catalogue::trimmed(l.index).empty(); });
    return all;
  }
  // Types the prices into the line of the index.
  void newPrices(const char* warehouse, const char* index, double price, double salePrice) {
    catalogue::TableUse use(kRepricingLinesTable, "");
    catalogue::TableRecords<RepricingLine> records(*use);
    for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
      RepricingLine line = records.read(recno);
      if (line.warehouse != warehouse || catalogue::trimmed(line.index) != index) continue;
      line.newPrice = price;
      line.salePrice = salePrice;
      ASSERT_TRUE(records.lock(recno));
      records.write(recno, line);
      use->unlockAll();
      return;
    }
    ADD_FAILURE() << "no line for " << index;
  }
};


}  // namespace gm::repricing
