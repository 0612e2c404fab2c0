// The session values the document reports share with their callers and
// with the layout hooks: typed reads of the module's parameters and widths
// (DL_*, A_ROU*, MEM*), the report totals (OGL_*), the hidden-values rule
// and the user's warehouse access list.
//
// Reads and writes the current context's memory variables; one thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/value.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/report_rows.h"

namespace gm::reports {

int sessionNumber(std::string_view name, int fallback);
std::string sessionText(std::string_view name, std::string_view fallback = {});
bool sessionFlag(std::string_view name);  // "T" or .T.: a switch on
void assignPublic(std::string_view name, const xbase::Value& value);

// The access list of a user below rights level 2 (empty: none).
WarehouseAdmission warehouseAdmission();

// OGL_P, OGL_R, OGLI_P, OGLI_R and OGL_W from the totals, and back.
void publishTotals(const ReportTotals& totals);
ReportTotals publishedTotals();

}  // namespace gm::reports
