// The months of the period closes: the month after a month close (the
// month digits plus one, never wrapping: December gives month 13 of the
// same year), the month after a year close (January of the next year,
// "0001" after year 99), and the archive cut-off of the month close (the
// last posting month whose approved turnover leaves the working tables).
//
// Months are the "YYMM" texts of the warehouse month (cards/
// warehouse_month.h, whose century rule reads them). Pure functions; safe
// from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::periods {

// "2405" -> "2406", "2412" -> "2413".
std::string monthAfterMonthClose(std::string_view month);

// "2413" -> "2501", "9913" -> "0001".
std::string monthAfterYearClose(std::string_view month);

// The cut-off month (YYMM) when `keptMonths` months are kept at the close
// of `month`: the 15th of the month (a month above 12 counting as 12) less
// keptMonths x 30 days, with the months above 12 added back.
std::string archiveCutOff(std::string_view month, int keptMonths);

// The ordinal (year * 100 + month, by the warehouse month's century rule)
// of a posting month; none when the text is not a month.
std::optional<int> postingOrdinal(std::string_view month);

}  // namespace gm::periods
