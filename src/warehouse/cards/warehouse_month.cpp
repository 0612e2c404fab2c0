#include "warehouse/cards/warehouse_month.h"

#include <cstdio>

namespace gm::cards {
namespace {

constexpr int kLastMonth = 13;

std::string yymm(int year, int month) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", year % 100, month);
  return text;
}

}  // namespace

int yearInWindow(int year, int firstYear) {
  if (year >= 100) return year < firstYear ? year + 100 : year;
  const int candidate = firstYear - firstYear % 100 + year;
  return candidate < firstYear ? candidate + 100 : candidate;
}

int warehouseMonthYear(int twoDigitYear) { return yearInWindow(twoDigitYear, kWarehouseMonthFirstYear); }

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
  if (ymd.year * 100 + ymd.month <= month.ordinal()) return {month.text(), true};
  return {yymm(ymd.year, ymd.month), false};
}

}  // namespace gm::cards
