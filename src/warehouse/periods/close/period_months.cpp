/*
 * Computes months as four-digit texts, year then month, by splitting them into two numbers and
 * formatting the result again. digits() does not check its characters, so callers must pass digits
 * only.
 */
#include "warehouse/periods/close/period_months.h"

#include <cstdio>

#include "platform/xbase/date.h"
#include "warehouse/cards/warehouse_month.h"

namespace gm::periods {
namespace {

int digits(std::string_view text) {
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

std::string monthText(int twoDigitYear, int month) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", twoDigitYear % 100, month);
  return text;
}

}  // namespace

std::string monthAfterMonthClose(std::string_view month) {
  return monthText(digits(month.substr(0, 2)), digits(month.substr(2, 2)) + 1);
}

std::string monthAfterYearClose(std::string_view month) {
  const int year = digits(month.substr(0, 2));
  return year == 99 ? "0001" : monthText(year + 1, 1);
}

std::string archiveCutOff(std::string_view month, int keptMonths) {
  const int monthNumber = digits(month.substr(2, 2));
  const int year = cards::warehouseMonthYear(digits(month.substr(0, 2)));
  // Starting from mid-month leaves room for months that are not 30 days long: for "2405" and 2
  // kept months, 15 May less 60 days is 16 March, giving "2403".
  const xbase::Date cut = xbase::Date::fromYmd(year, monthNumber > 12 ? 12 : monthNumber, 15).plusDays(-30L * keptMonths);
  // Month 13 counts as 12 above and gets its 1 back here: "2413" with 1 month kept goes to 15
  // November, and 11 + 1 gives "2412".
  return monthText(cut.year() % 100, cut.month() + (monthNumber > 12 ? monthNumber - 12 : 0));
}

std::optional<int> postingOrdinal(std::string_view month) {
  const auto read = cards::readWarehouseMonth(month);
  if (!read) return std::nullopt;
  return read->ordinal();
}

}  // namespace gm::periods
