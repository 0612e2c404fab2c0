/*
 * Decides whether a stocktaking may be closed on a given date and which date to offer first. Dates
 * are weighed against the warehouse month by year and month, and against the last turnover by day;
 * without a last turnover that check is skipped.
 */
#include "warehouse/periods/stocktaking/close_rules.h"

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/context.h"

namespace gm::stocktaking {

namespace {

// Year and month as one number that sorts across years: March 2024 gives 202403.
int monthOrdinal(xbase::Date date) { return date.year() * 100 + date.month(); }

// The first month of the warehouse month in calendar terms (month 13, the
// year-end month, is December's).
int warehouseOrdinal(const cards::WarehouseMonth& month) {
  return month.year * 100 + std::clamp(month.month, 1, 12);
}

}  // namespace

std::optional<std::string> closeDateProblem(xbase::Date date, const cards::WarehouseMonth& month,
                                            const std::optional<LastTurnover>& last) {
  if (date.empty()) return catalogue::polish("Proszę podać datę");
  if (monthOrdinal(date) < warehouseOrdinal(month))
    return catalogue::polish("Data mniejsza od poczatku m-ca magazynowego");
  // Earlier years were refused by the month check above, so this catches later ones.
  if (date.year() != month.year) return catalogue::polish("Data spoza roku magazynowego");
  // The day of the last turnover itself is accepted.
  if (last && date < last->date)
    return catalogue::polish("Data ostatniego obrotu: ") + xbase::formatDate(last->date, xbase::context().settings.dateFormat) +
           catalogue::polish(" Dokument:") + last->document;
  return std::nullopt;
}

xbase::Date proposedCloseDate(xbase::Date today, const cards::WarehouseMonth& month,
                              const std::optional<LastTurnover>& last) {
  if (today.year() != month.year) return xbase::Date::fromYmd(month.year, 12, 31);
  if (last && today < last->date) return last->date;
  return today;
}

}  // namespace gm::stocktaking
