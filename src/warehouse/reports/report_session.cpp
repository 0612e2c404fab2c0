/*
 * Gives the document reports typed access to the current context's memory variables. Reads look a
 * name up and return the fallback when it is missing or holds another type, so callers need not
 * test for either. The totals of a run pass through five public variables: publishTotals writes
 * them and publishedTotals rebuilds the same structure for the layouts.
 */
#include "warehouse/reports/report_session.h"

#include "platform/xbase/context.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/module/warehouse_access.h"

namespace gm::reports {

namespace {

const xbase::Value* find(std::string_view name) { return xbase::context().memvars.find(name); }

double numberOr(std::string_view name, double fallback) {
  const xbase::Value* value = find(name);
  return value != nullptr && value->isNumber() ? value->num() : fallback;
}

}  // namespace

// The cast drops any fraction: 15.9 becomes 15.
int sessionNumber(std::string_view name, int fallback) { return static_cast<int>(numberOr(name, fallback)); }

// A variable holding empty text is returned as empty; the fallback does not replace it.
std::string sessionText(std::string_view name, std::string_view fallback) {
  const xbase::Value* value = find(name);
  return value != nullptr && value->isText() ? value->str() : std::string(fallback);
}

bool sessionFlag(std::string_view name) { return documents::switchOn(name); }

// Declares the name only when it is not found, so an existing variable is simply overwritten.
void assignPublic(std::string_view name, const xbase::Value& value) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  if (memvars.find(name) == nullptr) memvars.declarePublic(name);
  memvars.assign(name, value);
}

WarehouseAdmission warehouseAdmission() {
  const warehouse::WarehouseAccess& access = warehouse::WarehouseAccess::current();
  if (access.codes.empty()) return {};
  // The returned function refers to the current access object, which must outlive it.
  return [&access](std::string_view code) { return access.admitsWarehouseNumber(code); };
}

void publishTotals(const ReportTotals& totals) {
  assignPublic("OGL_P", xbase::Value(totals.amounts.receiptValue));
  assignPublic("OGL_R", xbase::Value(totals.amounts.issueValue));
  assignPublic("OGLI_P", xbase::Value(totals.amounts.receiptQuantity));
  assignPublic("OGLI_R", xbase::Value(totals.amounts.issueQuantity));
  assignPublic("OGL_W", xbase::Value(totals.further));
}

ReportTotals publishedTotals() {
  ReportTotals totals;
  totals.amounts.receiptValue = numberOr("OGL_P", 0);
  totals.amounts.issueValue = numberOr("OGL_R", 0);
  totals.amounts.receiptQuantity = numberOr("OGLI_P", 0);
  totals.amounts.issueQuantity = numberOr("OGLI_R", 0);
  totals.further = numberOr("OGL_W", 0);
  return totals;
}

}  // namespace gm::reports
