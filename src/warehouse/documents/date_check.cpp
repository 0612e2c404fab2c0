/*
 * Assembles the date check settings of each warehouse from shared base settings and two values of
 * its own, its block and its last stocktaking date. Both are remembered after the first reading,
 * and an approval during the run can only move a stocktaking date forward. The date keys are
 * padded to kWarehouseWidth when stored and when sought, so both sides must keep doing so.
 */
#include "warehouse/documents/date_check.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/approved_lookups.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
void StocktakingDates::rebuild(const cards::WarehouseMonth& month) {
  dates_.clear();
  catalogue::TableUse warehouses(kWarehousesTable, "");
  if (!warehouses) return;
  catalogue::TableRecords<WarehouseRecord> records(*warehouses);
  // Goes by record number, not by an order, so deleted records are skipped explicitly.
  for (std::uint32_t recno = 1; recno <= warehouses->recordCount(); ++recno) {
    warehouses->goTo(recno);
    if (warehouses->deleted()) continue;
    const WarehouseRecord w = records.read(recno);
    if (w.code.empty()) continue;
    const std::string warehouse = warehouseNumberOf(w.code);
    dates_[catalogue::padded(warehouse, kWarehouseWidth)] = lastStocktakingDate(warehouse, month);
  }
}

// The later date wins: with 10 March held, a document of 5 March changes nothing. A warehouse not
// in the map is not added, so of() still answers today for it.
void StocktakingDates::approved(std::string_view warehouse, xbase::Date date) {
  const auto found = dates_.find(catalogue::padded(warehouse, kWarehouseWidth));
  if (found != dates_.end()) found->second = std::max(found->second, date);
}

xbase::Date StocktakingDates::of(std::string_view warehouse) const {
  const auto found = dates_.find(catalogue::padded(warehouse, kWarehouseWidth));
  return found == dates_.end() ? xbase::today() : found->second;
}

WarehouseDateRules::WarehouseDateRules(DateCheckSettings base, bool stocktakingDates)
    : base_(std::move(base)), stocktaking_(stocktakingDates) {
  base_.dateFormat = xbase::context().settings.dateFormat;
}

DateCheckSettings WarehouseDateRules::of(std::string_view warehouse) {
  DateCheckSettings rules = base_;
  auto blocked = blocked_.find(warehouse);
  // A warehouse that is not found is remembered as not blocked. The answer stands for the life of
  // this object, even if the table changes meanwhile.
  if (blocked == blocked_.end()) {
    const std::optional<FoundWarehouse> found = findWarehouse(warehouse);
    blocked = blocked_.emplace(std::string(warehouse), found && found->record.blocked).first;
  }
  rules.warehouseBlocked = blocked->second;
  if (stocktaking_) {
    if (!built_) dates_.rebuild(base_.month);
    built_ = true;
    rules.lastStocktaking = dates_.of(warehouse);
  }
  return rules;
}

// Before the first build there is no date to move, and the build reads the approved documents
// itself. Without stocktaking dates built_ stays false and this does nothing.
void WarehouseDateRules::stocktakingApproved(std::string_view warehouse, xbase::Date date) {
  if (built_) dates_.approved(warehouse, date);
}

}  // namespace gm::documents
