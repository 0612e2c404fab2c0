// The report currency (WALWYDR) against the currency the stock cards are
// kept in (MKCWAL0):
//   - the amount pictures for the time of a report (USTAWWAL at its start,
//     WROCWAL at its end): cards kept in "ZLS" and a report in "ZLN" show
//     amounts through the new-zloty pictures (MEMGRN ...); any other report
//     in a currency of its own through the pictures the session started
//     with (ZAPMEMGR ...), where they are kept. The widths follow the
//     pictures. At the end every picture and width is as it was before
//     the start.
//   - for a report in another currency than the cards', the prices of a
//     position converted from the home currency of the document's date to
//     the report currency at that date (WALPOLICZ): for the approved set
//     the 28th of the posting month (a month above 12 counted as 12), else
//     the header's date, or the position's when the header has none. A
//     report in the cards' own currency shows the amounts as stored (no
//     rate is asked for); a price whose rate cannot be had stays as it is.
//
// Acts on the current context's memory variables; one thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"
#include "warehouse/reports/document_walk.h"

namespace gm::reports {

// USTAWWAL and WROCWAL (the saved pictures are a context extension, so the
// end hook finds them).
void switchToReportCurrency();
void switchBackFromReportCurrency();

// The date at which a position's prices are converted.
xbase::Date conversionDate(const documents::DocumentHeader& header, const documents::DocumentPosition& position,
                           bool approvedSet);

// The rate of one unit of `from` in `to` on the day; none when it cannot
// be had (WALPOLICZ of 1).
using UnitRate = std::function<std::optional<double>(const std::string& from, const std::string& to, xbase::Date day)>;

// The walk with CENA, CENA1 and UPPOSKW of every position in `currency`.
DocumentWalk convertedWalk(DocumentWalk walk, std::string currency, bool approvedSet, UnitRate rate);

// Whether the report's amounts are converted: a report currency other
// than the cards', and a report that converts (91, 92, 93, 42, 43, 76 and
// 77 take the amounts as stored).
bool convertsCurrency(std::string_view report);

// The rate through the session's rate table, each currency and day asked
// once per run.
UnitRate sessionRates();

}  // namespace gm::reports
