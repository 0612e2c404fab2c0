/*
 * Positions the current work area's table for a report and tells, record by record, whether its
 * key still begins with the scope's text; a scope seeks once, when built, and is then walked with
 * inScope and next.
 */
#include "library/output/report_table.h"

#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::output {
namespace {

std::string keyText(const xbase::Value& value) { return value.isText() ? value.str() : std::string(); }

}  // namespace

table::Table* currentReportTable() {
  auto* areas = xbase::context().findExtension<table::WorkAreas>();
  return areas ? areas->currentTable() : nullptr;
}

void goToFirstRecord() {
  if (table::Table* table = currentReportTable()) table->first();
}

RecordScope::RecordScope(const xbase::Value& scope) : table_(currentReportTable()) {
  xbase::Value key = scope;
  if (key.isBlock()) key = key.block()->call({});
  prefix_ = keyText(key);
  if (table_ && !prefix_.empty()) table_->seek(xbase::Value(prefix_), true, false);
}

bool RecordScope::inScope() const {
  if (!table_ || table_->eof()) return false;
  // Only the prefix's length is compared, so "AB" takes in "ABC"; a key that is not text reads as
  // empty and ends a non-empty scope.
  return prefix_.empty() || keyText(table_->keyValue()).compare(0, prefix_.size(), prefix_) == 0;
}

void RecordScope::next() {
  if (table_) table_->next();
}

}  // namespace gm::output
