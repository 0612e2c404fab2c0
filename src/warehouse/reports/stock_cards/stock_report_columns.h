// The columns of each stock-card report: heads, widths and the cells of a
// work-table line, for the print (pictures MEMIL1, MEMWAR1, MEMGR1) and
// the screen (MEMIL, MEMWAR, MEMGR, names cut to the room of 80 columns).
// Which figures a column sums into the totals is part of the table, so the
// totals take exactly the printed figures. Pure given the pictures.
#pragma once

#include <string>
#include <vector>

#include "library/output/column_layout.h"
#include "platform/xbase/value.h"
#include "warehouse/reports/report_page.h"
#include "warehouse/reports/stock_cards/stock_report_options.h"
#include "warehouse/reports/stock_cards/stock_report_rows.h"

namespace gm::reports::stock_cards {

// What a column shows of the line.
enum class Cell {
  LineNumber, Warehouse, Index, Name, DottedName, Unit, Note1, Note2, Date, Date2, Date3, Document, Position, Amount,
  Blank, Caption,
  CodeInNote1,  // note 1 as it is: a warehouse code keeps its alignment
  SecondName
};
// The figure of an amount column, which the totals sum.
enum class Figure {
  None, Price, Quantity, Value, Figure2, Figure3, Figure4, Value2, Figure5, Figure6, Value3, Value4,
  Figure7, Value5, Value6, Value7
};
// How an amount prints: prices and values blank when they are hidden.
enum class Picture { Quantity, Value, Price, Rate, Margin };

struct ReportColumn {
  std::string head;
  int width = 0;
  Cell cell = Cell::Amount;
  Figure figure = Figure::None;
  Picture picture = Picture::Quantity;
  bool summed = false;
  std::string subHead;           // a second head row, when any column has one
  const char* ownPicture = nullptr;  // the report's own picture for the amount
  int row = 0;                   // the printed row of a line that holds the column
  std::string caption;           // what a Caption cell shows on every line
  bool blankZero = false;        // an amount of 0 prints blank
};

ReportColumn textColumn(const std::string& head, int width, Cell cell);
ReportColumn amountColumn(const std::string& head, int width, Figure figure, Picture picture, bool summed = false);

struct ColumnSetting {
  ReportPictures pictures;
  int indexWidth = 15, warehouseWidth = 3, nameWidth = 40;
  bool warehouseColumn = false;  // warehouse cards without per-warehouse pages
  bool lineNumbers = false;      // stock per index
  bool valuesHidden = false;
  bool screen = false;           // the preview: 80 columns
};

std::vector<ReportColumn> reportColumns(const StockReportOptions& options, const ColumnSetting& setting);
// The columns of the detail lines (kind "P") under a report's lines: the
// positions of report 7, the months of report C, the documents of report B
// variant 2; empty for the other reports.
std::vector<ReportColumn> detailColumns(const StockReportOptions& options, const ColumnSetting& setting);
// The columns the turnover reports 7, B variant 2, C and D add to the
// index and name, the further ones the printed stock per index takes in
// another unit, and the stock per index on the screen, two rows a card
// (stock_detail_columns.cpp).
void addCardTurnoverColumns(const StockReportOptions& options, const ColumnSetting& setting,
                            std::vector<ReportColumn>& columns);
void addOtherUnitColumns(const StockReportOptions& options, const ColumnSetting& setting,
                         std::vector<ReportColumn>& columns);
void addStockPerIndexScreenColumns(const StockReportOptions& options, const ColumnSetting& setting,
                                   std::vector<ReportColumn>& columns);
output::ColumnLayout layoutOf(const std::vector<ReportColumn>& columns);
// The columns of each printed row of a line, in order (most reports print
// a line as one row; the last row holds the summed figures).
std::vector<std::vector<ReportColumn>> columnRows(const std::vector<ReportColumn>& columns);

double figureOf(const StockLineRow& row, Figure figure);
// The cells of a line; `number` is the running line number (0: none).
xbase::ValueList lineCells(const std::vector<ReportColumn>& columns, const StockLineRow& row, int number,
                           const ColumnSetting& setting);
// Whether any column sums into totals (a report without sums prints none).
bool anySummed(const std::vector<ReportColumn>& columns);
// A totals line: the label across the columns before the first summed
// one (totalLayout), the summed figures under their columns.
output::ColumnLayout totalLayout(const std::vector<ReportColumn>& columns);
xbase::ValueList totalCells(const std::vector<ReportColumn>& columns, const std::string& label,
                            const std::vector<double>& sums, const ColumnSetting& setting);

// Whether the heads take a second row; whether a row has any head.
bool anySubHead(const std::vector<ReportColumn>& columns);
bool anyHead(const std::vector<ReportColumn>& columns);
// The caption of a row of columns (empty: none).
std::string captionOf(const std::vector<ReportColumn>& columns);
// The label of the report's grand totals.
std::string grandTotalLabel(const StockReportOptions& options);

// The report's three titles.
std::string reportTitle(const StockReportOptions& options);
std::string secondTitle(const StockReportOptions& options);
std::string thirdTitle(const StockReportOptions& options);
// Report 1 variant 1: the label of the stock's value, by the stock kind.
std::string stockTotalLabel(StockKind kind);
// The preview's title (before "-KP" or "-KM").
std::string screenTitle(const StockReportOptions& options);

}  // namespace gm::reports::stock_cards
