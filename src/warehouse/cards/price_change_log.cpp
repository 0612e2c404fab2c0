/*
 * Appends price-change entries to a log table that is opened only when the first entry arrives. An
 * already open table in the log's area is shared; otherwise add opens one, and the destructor
 * closes just that one.
 */
#include "warehouse/cards/price_change_log.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/table_records.h"

namespace gm::cards {
namespace {

// Created when missing, without questions or messages.
constexpr const char* kOpenMode = "APE";

// The field names must match those in PriceChangeEntry::fields, through which the entry is
// written.
catalogue::TableDescriptor logDescriptor(int indexWidth) {
  return catalogue::prepare(catalogue::adHocTable(
      kPriceChangeLogArea, "RCEN", std::nullopt, "RAPZMCEN.dbf", std::nullopt, "05_BA2", {},
      {catalogue::dateField("DATAZM"), catalogue::charField("SWW", indexWidth),
       catalogue::charField("RODZCENY", 10), catalogue::numField("CENAZKC", 17, 2),
       catalogue::numField("CENAN", 17, 2)}));
}

}  // namespace

bool openPriceChangeLog(int indexWidth, std::string_view mode) {
  return catalogue::dbfOpen(logDescriptor(indexWidth), mode);
}

PriceChangeLog::~PriceChangeLog() {
  // A table that was already open when add found it stays open for its other users.
  if (openedHere_) catalogue::closeTable(kPriceChangeLogArea);
}

bool PriceChangeLog::add(const PriceChangeEntry& entry) {
  if (!table_) {
    table_ = catalogue::openedTable(kPriceChangeLogArea);
    if (!table_) {
      table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
      openedHere_ = openPriceChangeLog(indexWidth_, kOpenMode);
      // Looked up again after the open; if still null, this call fails and the next one tries to
      // open once more.
      table_ = catalogue::openedTable(kPriceChangeLogArea);
    }
  }
  if (!table_) return false;
  catalogue::TableRecords<PriceChangeEntry> records(*table_);
  const auto appended = records.append(entry);
  if (!appended) return false;
  // Committed while the record is still locked, so it is written out before others can lock it.
  table_->commit();
  table_->unlockRecord(*appended);
  return true;
}

}  // namespace gm::cards
