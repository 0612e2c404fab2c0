/*
 * Opens the three tables, wraps them in typed records and change sets, and brings older data into
 * the present form before the object counts as usable. Queries then go through the change sets,
 * while the list of stocktakings is read and written directly. Callers test valid() first, since
 * the accessors dereference optionals that stay empty when an opening failed.
 */
#include "warehouse/periods/stocktaking/stocktaking_tables.h"

#include "warehouse/periods/stocktaking/number_register.h"
#include "warehouse/periods/stocktaking/older_tables.h"

namespace gm::stocktaking {

namespace {
const char* openMode(bool exclusive) { return exclusive ? "APEX" : "APE"; }
}  // namespace

StocktakingTables::StocktakingTables(bool exclusive)
    : rowsExisted_(tableFileExists(kCountRowsTable)),
      listExisted_(tableFileExists(kStocktakingListTable)),
      rowsUse_(kCountRowsTable, openMode(exclusive)),
      lotRowsUse_(kLotCountRowsTable, openMode(exclusive)),
      listUse_(kStocktakingListTable, openMode(exclusive)) {
  // One failed opening leaves valid_ false and the optionals empty, and the conversion does not
  // run.
  if (!rowsUse_ || !lotRowsUse_ || !listUse_) return;
  rowRecords_.emplace(*rowsUse_);
  lotRecords_.emplace(*lotRowsUse_);
  list_.emplace(*listUse_);
  rows_.emplace(*rowRecords_, kCountRowsTable);
  lotRows_.emplace(*lotRecords_, kLotCountRowsTable);
  valid_ = true;
  convertOlderForm(rowsExisted_, listExisted_);
}

void StocktakingTables::convertOlderForm(bool rowsExisted, bool listExisted) {
  // With no count table before this opening, the cards already marked become rows of stocktaking
  // number 1, and the list gets its entry only if a row was written.
  if (!rowsExisted) {
    const std::string first = stocktakingNumber(1);
    for (const cards::StockCard& card : markedCards([](const cards::StockCard& c) { return c.stocktaking; })) {
      CountRow row{first, card.unit, card.warehouse, card.index, card.price, card.price, card.stock, card.value,
                   card.counted};
      // Each appended record is unlocked at once, so a long conversion does not pile up locks.
      if (const auto appended = rowRecords_->append(row, false)) rowRecords_->table().unlockRecord(*appended);
    }
    if (rowRecords_->table().recordCount() > 0) addNumberEntry(*list_, {first, "Inwentaryzacja pierwotna", false, false});
  }
  if (listExisted) return;
  std::vector<std::string> numbers;
  for (std::uint32_t recno = 1; recno <= rowRecords_->table().recordCount(); ++recno) {
    const CountRow row = rowRecords_->read(recno);
    // The deleted flag belongs to the record just read, so the read has to come first.
    if (!rowRecords_->table().deleted()) numbers.push_back(row.number);
  }
  addEntriesOf(*list_, numbers);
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
  // The full key is compared again, so only lots of this card in this stocktaking remain.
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
