// The warehouse month (parameter MKCMC, "YYMM") and the month a posting
// goes into.
//
// Two century rules live side by side: the warehouse month reads a
// two-digit year as 19YY above 70 and 20YY otherwise (warehouseMonthYear),
// while dates and lot codes use the date window starting 1940. They agree
// until 2040.
//
// Month 00 means the opening balance is still open; after month 12 comes
// month 13 of the same year, a month with no turnover, until the year
// close. A December document posted while the month is 13 goes into month
// 13 by the rule below; the document date check keeps such postings out.
// Pure functions; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"

namespace gm::cards {

// The four-digit year of a warehouse month's two-digit year.
int warehouseMonthYear(int twoDigitYear);

struct WarehouseMonth {
  int year = 0;   // four digits
  int month = 0;  // 0 to 13

  // "YYMM"
  std::string text() const;
  // year * 100 + month, comparable with a date's YYYYMM.
  int ordinal() const { return year * 100 + month; }
  friend bool operator==(const WarehouseMonth&, const WarehouseMonth&) = default;
};

// The month of a "YYMM" text; none when it is not four digits with a month
// of 00 to 13.
std::optional<WarehouseMonth> readWarehouseMonth(std::string_view text);

// Where a position dated `document` is posted while the warehouse month is
// `month`: into the warehouse month with its period sums when the
// document's year and month are not later, otherwise into the document's
// own month, leaving the sums and marking the card's later turnover.
struct PostingMonth {
  std::string month;       // DATAKS: "YYMM"
  bool intoWarehouseMonth = false;
};

PostingMonth postingMonth(xbase::Date document, const WarehouseMonth& month);

}  // namespace gm::cards
