/*
 * Opens the lines and the number register of the repricings and fills in whichever was missing
 * from data that already exists. Missing lines are rebuilt from the marked stock cards, a missing
 * register from the numbers found in the lines. The conversion therefore runs in that order, at
 * the end of the constructor.
 */
#include "warehouse/periods/repricing/repricing_tables.h"

#include "warehouse/periods/stocktaking/number_register.h"
#include "warehouse/periods/stocktaking/older_tables.h"

namespace gm::repricing {

RepricingTables::RepricingTables(bool exclusive)
    : linesExisted_(stocktaking::tableFileExists(kRepricingLinesTable)),
      listExisted_(stocktaking::tableFileExists(kRepricingListTable)),
      linesUse_(kRepricingLinesTable, exclusive ? "APEX" : "APE"),
      listUse_(kRepricingListTable, exclusive ? "APEX" : "APE") {
  // Leaves valid_ false and the optionals empty; lines() and list() dereference them, so valid()
  // has to be checked first.
  if (!linesUse_ || !listUse_) return;
  lineRecords_.emplace(*linesUse_);
  list_.emplace(*listUse_);
  lines_.emplace(*lineRecords_, kRepricingLinesTable);
  valid_ = true;
  convertOlderForm(linesExisted_, listExisted_);
}

void RepricingTables::convertOlderForm(bool linesExisted, bool listExisted) {
  if (!linesExisted) {
    const std::string first = stocktaking::stocktakingNumber(1);
    for (const cards::StockCard& card : stocktaking::markedCards([](const cards::StockCard& c) { return c.repricing; })) {
      const RepricingLine line{first, card.unit, card.warehouse, card.index, card.price, card.stock, card.value,
                               card.newPrice, card.newPrice};
      // Appended straight to the records, outside the unit's changes in lines_, so each record's
      // lock is released at once.
      if (const auto appended = lineRecords_->append(line, false)) lineRecords_->table().unlockRecord(*appended);
    }
    // Without a marked card there is no line, and no entry is made for an empty repricing.
    if (lineRecords_->table().recordCount() > 0) addEntry(first, "Przecena pierwotna");
  }
  if (listExisted) return;
  std::vector<std::string> numbers;
  for (std::uint32_t recno = 1; recno <= lineRecords_->table().recordCount(); ++recno) {
    const RepricingLine line = lineRecords_->read(recno);
    // read() has moved the table to recno, so deleted() speaks of that record; asked earlier it
    // would answer for the previous one.
    if (!lineRecords_->table().deleted()) numbers.push_back(line.number);
  }
  stocktaking::addEntriesOf(*list_, numbers);
}

std::vector<catalogue::Held<RepricingLine>> RepricingTables::linesOf(const std::string& number,
                                                                   const std::string& warehouse) {
  // The key starts with number, unit and warehouse; with no warehouse given it matches all lines
  // of unit "M" under the number.
  return lines_->stored(1, number + "M" + warehouse);
}

void RepricingTables::addEntry(const std::string& number, const std::string& description) {
  stocktaking::addNumberEntry(*list_, {number, description, false, false});
}

void RepricingTables::dropEntryWhenEmpty(const std::string& number) {
  if (lines_->stored(1, number, true).empty()) stocktaking::dropNumberEntry(*list_, number);
}

}  // namespace gm::repricing
