// Minimum and maximum stock: NALMINMAX sets each product card's STANMIN
// and STANMAX to the sums of its stock cards' (each product under its
// record lock), and the rules of the turnover-based minimum and
// maximum of a stock card - the free days (WOLNE) and the formulas over the
// daily issues of the working days of a period.
//
// Called by name from the repair menu; one thread.
#pragma once

#include <optional>
#include <span>

#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// Saturdays, Sundays and the fixed holidays 1.01, 1.05, 3.05, 15.08,
// 1.11, 11.11, 25.12 and 26.12.
bool isFreeDay(xbase::Date date);

struct TurnoverMinMax {
  double minimum = 0, maximum = 0;  // MINDOK, MAXDOK
};

// From the issues of each working day: mean and standard deviation d over
// the days, minimum = mean × order time + safety × d × √order time, and
// maximum the same over realisation plus order time. Zeros without days.
TurnoverMinMax turnoverMinMax(std::span<const double> workingDayIssues, double orderTime, double realisationTime,
                              double safetyFactor);

struct MinMaxCount {
  int done = 0, notDone = 0;
};
// NALMINMAX's walk; none when a table does not open.
std::optional<MinMaxCount> sumMinMaxIntoProducts();

// NALMINMAX(), WOLNE(date).
void registerMinMaxFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
