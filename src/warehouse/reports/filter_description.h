// The printed description of a document report's filter (WYD_FIL): one
// text built piece by piece from the values entered - currency, warehouse,
// counter-warehouse, kind, number, dates, index, operation kind, remarks,
// accounts, contractor, receiver and month, kind of sale, price kind,
// unit, invoices, orders and town - broken into lines where the text has
// grown past the limit tested before a piece. Empty values give no piece.
// A line of W "-" closes a description that wrote any line (not for 41).
//
// Pure: the caller gives the currency's name, the kind's user symbol and
// the choices that are not filter values.
#pragma once

#include <string>
#include <vector>

#include "warehouse/reports/report_filter.h"

namespace gm::reports {

struct DescriptionContext {
  std::string report;
  std::string currencyName;  // its code when it has no name
  std::string kindSymbol;    // KONWER_DK of the filter's kind
  bool sellingPrice = false; // 5x: price kind "Sprzedaży"
  std::string town;          // S_MIASTO
  std::string team;          // TEAMKL
  int indexWidth = 15;       // DL_S
};

std::vector<std::string> describeFilter(const ReportFilter& filter, const DescriptionContext& context, int width);

}  // namespace gm::reports
