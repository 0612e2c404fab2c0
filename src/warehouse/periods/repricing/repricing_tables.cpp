#include "warehouse/periods/repricing/repricing_tables.h"

#include "warehouse/periods/stocktaking/number_register.h"

namespace gm::repricing {

RepricingTables::RepricingTables(bool exclusive)
    : linesUse_(kRepricingLinesTable, exclusive ? "APEX" : "APE"),
      listUse_(kRepricingListTable, exclusive ? "APEX" : "APE") {
  if (!linesUse_ || !listUse_) return;
  lineRecords_.emplace(*linesUse_);
  list_.emplace(*listUse_);
  lines_.emplace(*lineRecords_, kRepricingLinesTable);
  valid_ = true;
}

std::vector<catalogue::Held<RepricingLine>> RepricingTables::linesOf(const std::string& number,
                                                                   const std::string& warehouse) {
  return lines_->stored(1, number + "M" + warehouse);
}

void RepricingTables::addEntry(const std::string& number, const std::string& description) {
  stocktaking::addNumberEntry(*list_, {number, description, false, false});
}

void RepricingTables::dropEntryWhenEmpty(const std::string& number) {
  if (lines_->stored(1, number, true).empty()) stocktaking::dropNumberEntry(*list_, number);
}

}  // namespace gm::repricing
