#include "warehouse/periods/stocktaking/stocktaking_tables.h"

#include "warehouse/periods/stocktaking/number_register.h"

namespace gm::stocktaking {

namespace {
const char* openMode(bool exclusive) { return exclusive ? "APEX" : "APE"; }
}  // namespace

StocktakingTables::StocktakingTables(bool exclusive)
    : rowsUse_(kCountRowsTable, openMode(exclusive)),
      lotRowsUse_(kLotCountRowsTable, openMode(exclusive)),
      listUse_(kStocktakingListTable, openMode(exclusive)) {
  if (!rowsUse_ || !lotRowsUse_ || !listUse_) return;
  rowRecords_.emplace(*rowsUse_);
  lotRecords_.emplace(*lotRowsUse_);
  list_.emplace(*listUse_);
  rows_.emplace(*rowRecords_, kCountRowsTable);
  lotRows_.emplace(*lotRecords_, kLotCountRowsTable);
  valid_ = true;
}

std::optional<catalogue::Held<NumberEntry>> StocktakingTables::entry(const std::string& number) {
  return findNumberEntry(*list_, number);
}

std::vector<catalogue::Held<CountRow>> StocktakingTables::rowsOf(const std::string& number,
                                                                 const std::string& warehouse) {
  std::string key = number + "M";
  if (!warehouse.empty()) key += warehouse;
  return rows_->stored(1, key);
}

std::vector<catalogue::Held<LotCountRow>> StocktakingTables::lotRowsOf(const CountRow& row) {
  const std::string key = row.unit + row.warehouse + row.index + row.number;
  return lotRows_->seen(lotRows_->stored(1, key), [&key](const LotCountRow& r) { return r.key() == key; });
}

void StocktakingTables::dropEntryWhenEmpty(const std::string& number) {
  if (rows_->stored(1, number, true).empty()) dropNumberEntry(*list_, number);
}

void StocktakingTables::releaseLocks() {
  rows_->releaseLocks();
  lotRows_->releaseLocks();
}

}  // namespace gm::stocktaking
