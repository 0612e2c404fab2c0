// What the stocktaking reports share: the state of the report in hand (a
// context extension living for the session, reset by the report start),
// the row of the current work area - a count row, or a lot row of a
// stocktaking counted per delivery - with its product's name and units and
// its values (report_values.h), and text placed into a line by column.
//
// Used by the report start (report_start.h), the printed reports
// (report_printed.cpp) and the count sheet (count_sheet.cpp). Needs the
// count register's open tables; one thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/table/table.h"
#include "platform/xbase/context.h"
#include "warehouse/periods/stocktaking/report_values.h"

namespace gm::stocktaking {

struct StocktakingReportState {
  explicit StocktakingReportState(xbase::Context&) {}

  int report = 1;        // 1 differences ... 4 shortages, 5 the count sheet
  bool sums = false;     // reports 1 to 4: sums by warehouse instead of positions
  bool perLot = false;   // the rows are the lot rows of a stocktaking counted per delivery
  std::string warehouse;  // M_MAG: the warehouse of the group in hand
  int entry = 0;          // NRP, or LPE on the count sheet
  ReportValues warehouseSums, reportSums;
  // The count sheet.
  bool withBook = false;         // WYIL
  int priceKind = 0;             // 0 the row's own price, 1..4 a price level, -1 none
  std::string priceCaption;      // CSYMBCENY
  int order = 1;                 // 1 warehouse + index ... 4 kind + name
  std::string lastHeading;       // the last kind or location heading
  int width = 0;                 // DLUG

  void reset() { *this = StocktakingReportState(xbase::context()); }
};

StocktakingReportState& reportState();

// The count sheet's boxes and extra lines, kept for the rest of the session.
struct CountSheetOptions {
  explicit CountSheetOptions(xbase::Context&) {}
  bool extraLines = false;              // the five lines printed at the end
  std::array<std::string, 5> lines;
  bool kindPerPage = false;             // order 4: each kind of goods on a new page
  bool locationPerPage = false;         // order 2: each location on a new page, under its heading
};
CountSheetOptions& countSheetOptions();

// The current work area's row as the reports read it.
struct ReportLine {
  std::string warehouse, index, location, kind;
  std::string name, secondName, unit, secondUnit, thirdUnit;  // from the product card
  ReportRow row;
  double levelPrice[4] = {0, 0, 0, 0};  // CENAZA, CENAHB, CENAH, CENAD of the product
};
ReportLine currentReportLine();
ReportValues valuesOf(const ReportLine& line);

// The warehouse line of a page: "Mag." + warehouse, followed by a blank and
// its name when the installation keeps warehouse names (MEMJO "T").
std::string warehouseHeading(const std::string& warehouse);

// The texts of quantities, prices and values in the printed pictures
// (MEMIL1, MEMGR1, MEMWAR1) and their widths.
std::string quantityText1(double q);
std::string priceText1(double p);
std::string valueText1(double v);
int indexWidth();

// A print line being built: text put at a column, or ending at one.
class LineText {
 public:
  void at(int col, std::string_view text);
  void endingAt(int col, std::string_view text) { at(col - static_cast<int>(text.size()), text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Writes the line at LW and advances LW.
void printLine(const std::string& text);

// The sums preview's work table ROBIW filled from the filtered rows and
// made current; false (with the message) when it cannot be had.
bool buildSumsPreview(table::Table& rows);
// The end of any stocktaking report: ROBIW closed and erased, the rows'
// report filter taken off, the rows selected again.
void endStocktakingReport();

}  // namespace gm::stocktaking
