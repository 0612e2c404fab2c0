/*
 * Converts between the four-character warehouse month and its year and month, and picks the month
 * a dated posting goes into by comparing both as YYYYMM numbers.
 */
#include "warehouse/cards/warehouse_month.h"

#include <cstdio>

namespace gm::cards {
namespace {

constexpr int kLastTwentiethCenturyYear = 70;
constexpr int kLastMonth = 13;

std::string yymm(int year, int month) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", year % 100, month);
  return text;
}

}  // namespace

int warehouseMonthYear(int twoDigitYear) {
  // 70 itself falls in the new century: 70 gives 2070, 71 gives 1971.
  return twoDigitYear > kLastTwentiethCenturyYear ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

std::string WarehouseMonth::text() const { return yymm(year, month); }

std::optional<WarehouseMonth> readWarehouseMonth(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const int yy = (text[0] - '0') * 10 + (text[1] - '0');
  const int mm = (text[2] - '0') * 10 + (text[3] - '0');
  if (mm > kLastMonth) return std::nullopt;
  return WarehouseMonth{warehouseMonthYear(yy), mm};
}

PostingMonth postingMonth(xbase::Date document, const WarehouseMonth& month) {
  const xbase::Ymd ymd = xbase::toYmd(document);
  // While the month is 00 of 2025 the ordinal is 202500, so a January document, 202501, is later
  // and goes to 2501.
  if (ymd.year * 100 + ymd.month <= month.ordinal()) return {month.text(), true};
  return {yymm(ymd.year, ymd.month), false};
}

}  // namespace gm::cards
