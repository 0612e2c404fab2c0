// The year's turnover (report C) as its work table holds it: one record a
// card - the card's line with, for each posting month of the year up to
// the cards' month, the figures its month line shows (the start, the
// receipts and the issues, each a quantity and a value, money already in
// the report currency), the end of the cards' month and how many months
// the card has. The month lines are drawn from the record as it is
// printed or shown (forEachMonthLine), so the table holds no record a
// month and none of the columns the card's line leaves empty.
//
// The report run folds the lines the computation hands over (the card's
// line, then its month lines "P" with the month in the document) into the
// record (YearTurnoverRow::add); the print and preview hooks
// (stock_report_layouts.cpp) read it back. Pure.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "library/catalogue/table_descriptor.h"
#include "warehouse/reports/stock_cards/stock_report_rows.h"

namespace gm::reports::stock_cards {

// A month 1 to 12 as its two digits.
std::string monthDigits(int month);

// The figures of one month line.
struct MonthFigures {
  double start = 0, startValue = 0, receipts = 0, receiptsValue = 0, issues = 0, issuesValue = 0;
};

// The names of the month fields: the start, its value, the receipts, their
// value, the issues, their value, for month 1 to 12 ("STAN01", "WSTAN01",
// "PRZY01", "WPRZY01", "ROZ01", "WROZ01", ...).
const std::array<std::array<std::string, 6>, 12>& monthFieldNames();

struct YearTurnoverRow {
  StockLineRow card;
  std::array<MonthFigures, 12> months{};
  double end = 0, endValue = 0;  // the cards' month's end: STANK, WSTANK
  double monthCount = 0;         // MCY: the month lines (none in January)

  // Starts the record of the card's line (moved from when handed over so).
  void start(StockLineRow cardLine);
  // Takes the figures of one of its month lines.
  void add(const StockLineRow& monthLine);

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    StockLineRow::fields(r.card, f);
    const auto& names = monthFieldNames();
    for (std::size_t m = 0; m < r.months.size(); ++m) {
      auto& month = r.months[m];
      f(names[m][0], month.start); f(names[m][1], month.startValue); f(names[m][2], month.receipts);
      f(names[m][3], month.receiptsValue); f(names[m][4], month.issues); f(names[m][5], month.issuesValue);
    }
    f("STANK", r.end); f("WSTANK", r.endValue); f("MCY", r.monthCount);
  }
};

// The work table's fields: of the card's line those report C fills, then
// every month's, the end and the count.
std::vector<catalogue::FieldPattern> yearTurnoverFields(int indexWidth, int warehouseWidth);

// The month lines of the record in order, each as the detail line "P" the
// layouts print: the month in the document, its start, receipts and
// issues; the last one with the end.
void forEachMonthLine(const YearTurnoverRow& row, const std::function<void(const StockLineRow&)>& visit);

}  // namespace gm::reports::stock_cards
