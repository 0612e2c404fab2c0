#include "warehouse/reports/stock_cards/stock_report_columns.h"

#include <algorithm>

#include "platform/codepage/unicode.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date_helpers.h"
#include "platform/xbase/picture.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports::stock_cards {

namespace {

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

ReportColumn text(const char* head, int width, Figure figure = Figure::None) {
  return {pl(head), width, figure, false};
}
ReportColumn amount(const char* head, int width, Figure figure, bool summed = true) {
  return {pl(head), width, figure, summed};
}

bool isValue(Figure figure) { return figure == Figure::Value || figure == Figure::Value2; }

// The month of the stock cards as "YY.MM".
std::string cardMonth() {
  const std::string month = sessionText("MKCMC", "0001");
  return month.substr(0, 2) + "." + month.substr(2, 2);
}

std::string stockKindTitle(StockKind kind) {
  switch (kind) {
    case StockKind::Current: return "Stan aktualny";
    case StockKind::MonthEnd: return pl("Stan końcowy m-ca ") + cardMonth();
    case StockKind::MonthStart: return pl("Stan początkowy m-ca ") + cardMonth();
    case StockKind::YearStart: return pl("Stan początkowy roku ") + cardMonth().substr(0, 2);
    case StockKind::ForSale: return pl("Stan do sprzedaży");
  }
  return {};
}

}  // namespace

// Head texts keep the column order; the figures name what the cells show.
std::vector<ReportColumn> reportColumns(const StockReportOptions& o, const ColumnSetting& s) {
  const ReportPictures& p = s.pictures;
  std::vector<ReportColumn> columns;
  if (s.lineNumbers) columns.push_back(text("Lp.", 5));
  if (s.warehouseColumn) columns.push_back(text(o.report == 'G' ? "Mag" : "Mag.", s.warehouseWidth));
  columns.push_back(text("Indeks", s.indexWidth));
  columns.push_back(text("Nazwa", s.nameWidth));
  const bool minimum = o.limitCheck == LimitCheck::BelowMinimum || o.limitCheck == LimitCheck::BelowMinimumToIssue;
  switch (o.report) {
    case '1':
      columns.push_back(text("J.M.", 6));
      columns.push_back(amount("Cena", p.priceWidth, Figure::None, false));
      columns.push_back(amount("Ilość", p.quantityWidth, Figure::Quantity));
      columns.push_back(amount("Wartość", p.valueWidth, Figure::Value));
      columns.push_back(amount(" %VAT", 6, Figure::Figure2, false));
      break;
    case '3': case '4':
      columns.push_back(text("JM", 6));
      columns.push_back(amount("Cena", p.priceWidth, Figure::None, false));
      columns.push_back(amount(o.limitCheck == LimitCheck::BelowMinimumToIssue ? "Stan do wydania" : "Stan aktualny",
                               p.quantityWidth, Figure::Quantity));
      columns.push_back(amount("Wartość", p.valueWidth, Figure::Value));
      columns.push_back(amount(minimum ? "Stan minimalny" : "Stan maksymalny", p.quantityWidth, Figure::Figure2, false));
      columns.push_back(amount(o.limitCheck == LimitCheck::AboveMaximum ? "Nadwyżka" : "Niedobór", p.quantityWidth,
                               Figure::Figure3));
      columns.push_back(amount("Wartość", p.valueWidth, Figure::Value2));
      break;
    case '8':
      columns.push_back(amount("Zarezerwowano", p.quantityWidth, Figure::Figure2));
      columns.push_back(amount("Stan aktualny", p.quantityWidth, Figure::Quantity));
      columns.push_back(amount("Do wydania", p.quantityWidth, Figure::Figure3));
      columns.push_back(amount("Brak", p.quantityWidth, Figure::Figure4));
      break;
    case 'G':
      columns.push_back(amount("Ilość", p.quantityWidth, Figure::Quantity, false));
      columns.push_back(text("J.M.", 6));
      columns.push_back(amount("Pocz.Roku", p.quantityWidth, Figure::Figure2, false));
      break;
    default: break;
  }
  return columns;
}

output::ColumnLayout layoutOf(const std::vector<ReportColumn>& columns) {
  std::vector<output::Column> layout;
  for (const ReportColumn& column : columns)
    layout.push_back({column.width, column.figure != Figure::None || column.head == pl("Cena")});
  return output::ColumnLayout(layout);
}

double figureOf(const StockLineRow& row, Figure figure) {
  switch (figure) {
    case Figure::Quantity: return row.quantity;
    case Figure::Value: return row.value;
    case Figure::Figure2: return row.figure2;
    case Figure::Figure3: return row.figure3;
    case Figure::Figure4: return row.figure4;
    case Figure::Value2: return row.value2;
    case Figure::None: return 0;
  }
  return 0;
}

namespace {

xbase::Value amountCell(const ReportColumn& column, double number, const ColumnSetting& s) {
  const ReportPictures& p = s.pictures;
  if (isValue(column.figure)) return valueCell(number, p, s.valuesHidden);
  if (column.head == pl(" %VAT")) return xbase::Value(pictured(number, "@E 999.9", column.width));
  return xbase::Value(pictured(number, p.quantity, column.width));
}

}  // namespace

xbase::ValueList lineCells(const std::vector<ReportColumn>& columns, const StockLineRow& row, int number,
                           const ColumnSetting& s) {
  xbase::ValueList cells;
  for (const ReportColumn& column : columns) {
    if (column.head == "Lp.") {
      cells.emplace_back(std::to_string(number) + (s.valuesHidden ? "" : "."));
    } else if (column.head.starts_with("Mag")) {
      cells.emplace_back(row.warehouse);
    } else if (column.head == "Indeks") {
      cells.emplace_back(row.index);
    } else if (column.head == "Nazwa") {
      cells.emplace_back(text_rule::trimmed(row.name));
    } else if (column.figure == Figure::None && column.head == pl("Cena")) {
      cells.push_back(s.valuesHidden ? xbase::Value(std::string())
                                     : xbase::Value(pictured(row.price, s.pictures.price, column.width)));
    } else if (column.figure == Figure::None) {
      cells.emplace_back(row.unit);
    } else {
      cells.push_back(amountCell(column, figureOf(row, column.figure), s));
    }
  }
  return cells;
}

namespace {

// The columns before the first summed one, which the label of a totals
// line takes.
std::size_t labelColumns(const std::vector<ReportColumn>& columns) {
  std::size_t count = 0;
  while (count < columns.size() && !columns[count].summed) ++count;
  return std::max<std::size_t>(count, 1);
}

}  // namespace

output::ColumnLayout totalLayout(const std::vector<ReportColumn>& columns) {
  const std::size_t label = labelColumns(columns);
  int labelWidth = -1;
  for (std::size_t i = 0; i < label; ++i) labelWidth += columns[i].width + 1;
  std::vector<output::Column> layout{{labelWidth, false}};
  const std::vector<output::Column> all = layoutOf(columns).columns();
  layout.insert(layout.end(), all.begin() + static_cast<long>(label), all.end());
  return output::ColumnLayout(layout);
}

xbase::ValueList totalCells(const std::vector<ReportColumn>& columns, const std::string& label,
                            const std::vector<double>& sums, const ColumnSetting& s) {
  xbase::ValueList cells{xbase::Value(label)};
  for (std::size_t i = labelColumns(columns); i < columns.size(); ++i)
    cells.push_back(columns[i].summed ? amountCell(columns[i], sums[i], s) : xbase::Value(std::string()));
  return cells;
}

std::string reportTitle(const StockReportOptions& o) {
  switch (o.report) {
    case '1':
      return pl("Stany dla indeksów ") + pl(o.productFile ? " na kartotece produktów" : " na kartotece magazynowej");
    case '3': case '4': {
      const char* title = o.limitCheck == LimitCheck::BelowMinimum          ? "Zapasy poniżej stanu minimalnego dnia "
                          : o.limitCheck == LimitCheck::BelowMinimumToIssue ? "Zapasy do wydania poniżej stanu minimalnego dnia "
                          : o.limitCheck == LimitCheck::BelowMaximum        ? "Zapasy poniżej stanu maksymalnego dnia "
                                                                            : "Zapasy powyżej stanu maksymalnego dnia ";
      return pl(title) + xbase::dateText(xbase::Value(xbase::today()), "dd.mm.yyyy");
    }
    case '8': return "Stany zarezerwowane";
    case 'G': return pl("Towary zalegające z poprzedniego roku");
    default: return {};
  }
}

std::string screenTitle(const StockReportOptions& o) {
  switch (o.report) {
    case '1': return pl("Stany dla indeksów ");
    case '3': case '4':
      return pl(o.limitCheck == LimitCheck::AboveMaximum   ? "Zapasy powyżej stanu maksymalnego"
                : o.limitCheck == LimitCheck::BelowMaximum ? "Zapasy poniżej stanu maksymalnego"
                                                           : "Zapasy poniżej stanu minimalnego");
    default: return reportTitle(o);
  }
}

// The second title: the stock kind of report 1, the card table otherwise.
std::string secondTitle(const StockReportOptions& o) {
  if (o.report == '1') return stockKindTitle(o.stockKind);
  if (o.report == 'G') return pl(o.productFile ? "z Kartoteki Produktów" : "z Kartoteki Magazynowej");
  return {};
}

}  // namespace gm::reports::stock_cards
