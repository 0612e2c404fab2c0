/*
 * Turns one card's year into a single wide work-table record and back into month lines. start
 * clears the record for a card, then add files each month line under its month, so start has to
 * come first and the month lines have to follow in calendar order. forEachMonthLine later rebuilds
 * those lines from the stored figures. yearTurnoverFields describes the table and takes its month
 * columns from monthFieldNames, the same names the record's field binding uses, so the two agree.
 */
#include "warehouse/reports/stock_cards/year_turnover_row.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace gm::reports::stock_cards {

std::string monthDigits(int month) { return {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10)}; }

const std::array<std::array<std::string, 6>, 12>& monthFieldNames() {
  // Built on the first call and kept, since the record's field binding asks for the names each
  // time it runs.
  static const std::array<std::array<std::string, 6>, 12> names = [] {
    std::array<std::array<std::string, 6>, 12> made;
    for (int m = 1; m <= 12; ++m) {
      const std::string mm = monthDigits(m);
      made[static_cast<std::size_t>(m - 1)] = {"STAN" + mm, "WSTAN" + mm, "PRZY" + mm,
                                               "WPRZY" + mm, "ROZ" + mm,  "WROZ" + mm};
    }
    return made;
  }();
  return names;
}

void YearTurnoverRow::start(StockLineRow cardLine) {
  card = std::move(cardLine);
  months = {};
  end = endValue = monthCount = 0;
}

void YearTurnoverRow::add(const StockLineRow& monthLine) {
  // The inverse of monthDigits: "07" gives 0 * 10 + 7 = 7. A document shorter than two characters
  // gives 0 and the line is dropped below.
  const int month = (monthLine.document.size() >= 2 ? (monthLine.document[0] - '0') * 10 + monthLine.document[1] - '0' : 0);
  if (month < 1 || month > 12) return;
  months[static_cast<std::size_t>(month - 1)] = {monthLine.figure2, monthLine.value2, monthLine.figure3,
                                                  monthLine.value3,  monthLine.figure4, monthLine.value4};
  // The highest month seen, not a count of the lines: lines for 01 and 03 give 3, and month 02 is
  // later drawn with zeros.
  monthCount = std::max(monthCount, static_cast<double>(month));
  // Overwritten by each accepted line, so the end is that of the line added last.
  end = monthLine.quantity;
  endValue = monthLine.value;
}

std::vector<catalogue::FieldPattern> yearTurnoverFields(int indexWidth, int warehouseWidth) {
  const auto text = [](std::string_view name, int width) {
    return catalogue::FieldPattern{std::string(name), 'C', width, 0, {}};
  };
  const auto number = [](std::string_view name, int decimals) {
    return catalogue::FieldPattern{std::string(name), 'N', 17, decimals, {}};
  };
  std::vector<catalogue::FieldPattern> fields{
      text("MAGAZYN", warehouseWidth), text("SWW", indexWidth), text("NAZWA", 40), text("NAZWA1", 40),
      text("JEDNMIARY", 6),            number("CENA", 4),       number("ILOSC", 4), number("WARTOSC", 3),
      number("ILOSC5", 4),             number("WARTOSC5", 3)};
  // Even positions are quantities with 4 decimals, odd ones their values with 3, which relies on
  // the alternating order in monthFieldNames.
  for (const auto& month : monthFieldNames())
    for (std::size_t k = 0; k < month.size(); ++k) fields.push_back(number(month[k], k % 2 == 0 ? 4 : 3));
  fields.push_back(number("STANK", 4));
  fields.push_back(number("WSTANK", 3));
  fields.push_back(catalogue::FieldPattern{"MCY", 'N', 2, 0, {}});
  return fields;
}

void forEachMonthLine(const YearTurnoverRow& row, const std::function<void(const StockLineRow&)>& visit) {
  // The count comes from a table field, so it is held to the 12 slots of months before it is used
  // as an index.
  const int count = std::clamp(static_cast<int>(row.monthCount), 0, 12);
  // One object is refilled for every visit; a visitor that keeps a line has to copy it.
  StockLineRow line;
  line.kind = "P";
  line.warehouse = row.card.warehouse;
  line.index = row.card.index;
  for (int month = 1; month <= count; ++month) {
    const MonthFigures& m = row.months[static_cast<std::size_t>(month - 1)];
    line.document = monthDigits(month);
    line.figure2 = m.start;
    line.value2 = m.startValue;
    line.figure3 = m.receipts;
    line.value3 = m.receiptsValue;
    line.figure4 = m.issues;
    line.value4 = m.issuesValue;
    // This is the final pass of the loop, so the end set here cannot leak into a later month's
    // line.
    if (month == count) {
      line.quantity = row.end;
      line.value = row.endValue;
    }
    visit(line);
  }
}

}  // namespace gm::reports::stock_cards
