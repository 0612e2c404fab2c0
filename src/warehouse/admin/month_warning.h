// The start-up warning about the warehouse month (U_KONMC: a month other
// than the calendar's, or an opening balance not closed, when MEMKMC is
// "T") and the warehouse-range field check of report forms (F_MAGW).
// Messages go through the dialog port; one thread.
#pragma once

#include <optional>
#include <string>

#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// The warning for the warehouse month on the day; none when the months
// agree (year and month only) or the month is not "YYMM".
std::optional<std::string> warehouseMonthWarning(const std::string& month, xbase::Date today);

// U_KONMC, F_MAGW.
void registerMonthWarningFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
