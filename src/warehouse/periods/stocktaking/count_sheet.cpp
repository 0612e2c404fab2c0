// The count sheet "ARKUSZ SPISU Z NATURY" (suffix "AZN"): the list the
// counting team fills in by hand - per row its number within the
// warehouse, index, name (two lines), the price of the chosen kind, the
// unit, with WYIL the book stock, and dots for the count (in three units
// under MKC_JM "T"). Each warehouse starts a page and its numbering; in
// the kind order the kind heads its entries, in the location order (with
// its box) the location, each on a new page when its box is on. The end
// leaves ten dotted lines for cards written in by hand, then the five
// extra lines when they are asked for.
#include <cstdio>

#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/report_support.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using xbase::Value;

constexpr int kUnitWidth = 6;

bool threeUnits() { return documents::textValue("MKC_JM") == "T"; }
int quantityWidth() { return static_cast<int>(quantityText1(0).size()); }
int priceWidth() { return static_cast<int>(priceText1(0).size()); }
int locationColumns() { return reportState().order == 2 ? 7 : 0; }

int sheetWidth() {
  const StocktakingReportState& s = reportState();
  const int index = indexWidth(), quantity = quantityWidth(), price = priceWidth();
  if (threeUnits())
    return 56 + index + price + 3 * quantity + 3 * kUnitWidth + (s.withBook ? quantity + 2 + kUnitWidth : 0) +
           locationColumns();
  return 50 + index + kUnitWidth + quantity + price + (s.withBook ? quantity + 1 : 0) + locationColumns();
}

std::string orderName() {
  switch (reportState().order) {
    case 2: return " Lokalizacji";
    case 4: return " Rodzaju Towaru i Nazwy";
    case 3: return "Nazwy";
    default: return "Indeksu";
  }
}

// The group of the row in the order: its kind (order 4) or location (2).
std::string groupOf(const ReportLine& line) { return reportState().order == 4 ? line.kind : line.location; }

// The kind heading - or, with its box, the location heading - of a row
// whose group differs from the last heading.
void groupHeading(const ReportLine& line) {
  StocktakingReportState& s = reportState();
  if ((s.order != 4 && s.order != 2) || groupOf(line) == s.lastHeading) return;
  s.lastHeading = groupOf(line);
  if (s.order == 2 && !countSheetOptions().locationPerPage) return;
  printLine(s.order == 4 ? "Rodzaj Towaru:" + line.kind : "Lokalizacja:" + line.location);
  printLine(std::string(35, '-'));
}

// Each group starts a page when its box is on.
bool groupPerPage() {
  const StocktakingReportState& s = reportState();
  return (s.order == 4 && countSheetOptions().kindPerPage) || (s.order == 2 && countSheetOptions().locationPerPage);
}

void pageHeader() {
  StocktakingReportState& s = reportState();
  const ReportLine line = currentReportLine();
  std::string number = catalogue::trimmed(documents::textValue("NRREM"));
  number = std::string(5 - std::min<std::size_t>(5, number.size()), ' ') + number;
  std::string remark = "Remanent:" + number + " " + catalogue::trimmed(documents::textValue("R_OPISEK"));
  if (s.perLot) remark += " /wg dostaw";
  s.width = output::writeStandardHeader(s.width, {"ARKUSZ SPISU Z NATURY", remark, polish("Kolejność wg ") + orderName()});
  s.warehouse = line.warehouse;
  printLine(warehouseHeading(line.warehouse));
  printLine(std::string(static_cast<std::size_t>(s.width), '='));
  const int index = indexWidth(), price = priceWidth(), quantity = quantityWidth();
  LineText heads;
  heads.at(3, "Lp");
  heads.at(6, "Indeks");
  heads.at(7 + index, "Nazwa");
  if (!s.priceCaption.empty()) {
    std::string caption = "Cena " + s.priceCaption;
    heads.endingAt(48 + index + price, caption);
  }
  if (!threeUnits() || s.withBook) heads.at(49 + index + price, "J.M.");
  if (s.withBook) heads.endingAt(50 + index + kUnitWidth + price + quantity, "Il.kartot.");
  const int count = s.width - locationColumns();
  if (threeUnits()) {
    const int span = 3 * kUnitWidth + 3 * quantity + 5;
    heads.at(count - span, output::centred(polish("Ilość wg spisu z natury"), span));
  } else {
    heads.at(count - 8, "Il.fakt.");
  }
  if (locationColumns() > 0) heads.at(count, " Lokal.");
  printLine(heads.text());
  printLine(std::string(static_cast<std::size_t>(s.width), '='));
  s.lastHeading.clear();
  groupHeading(line);
}

double priceOf(const ReportLine& line) {
  const int kind = reportState().priceKind;
  return kind == 0 ? line.row.price : line.levelPrice[kind - 1];
}

std::string countDots(const ReportLine& line) {
  const std::string dots(static_cast<std::size_t>(quantityWidth()), '.');
  if (!threeUnits()) return dots;
  return dots + " " + line.unit + " +" + dots + " " + line.secondUnit + " +" + dots + " " + line.thirdUnit;
}

void printRow() {
  StocktakingReportState& s = reportState();
  const ReportLine line = currentReportLine();
  if (line.warehouse != s.warehouse) {
    output::checkPage(100);
    s.entry = 0;
  }
  if ((s.order == 4 || s.order == 2) && groupOf(line) != s.lastHeading && line.warehouse == s.warehouse) {
    if (groupPerPage()) output::checkPage(100);
    else groupHeading(line);
  }
  output::checkPage(2);
  ++s.entry;
  const int index = indexWidth(), price = priceWidth(), quantity = quantityWidth();
  char number[16];
  std::snprintf(number, sizeof number, "%5d", s.entry);
  LineText first;
  first.at(0, number);
  first.at(6, line.index);
  first.at(7 + index, line.name.substr(0, std::min<std::size_t>(40, line.name.size())));
  int end = 48 + index;
  if (!cards::pricesHidden()) {
    if (s.priceKind >= 0) first.endingAt(48 + index + price, priceText1(priceOf(line)));
    end = 48 + index + price;
  }
  if (!threeUnits() || s.withBook) {
    first.at(49 + index + price, line.unit);
    end = 49 + index + price + kUnitWidth;
  }
  if (s.withBook) {
    first.endingAt(50 + index + price + kUnitWidth + quantity, quantityText1(line.row.book));
    end = 50 + index + price + kUnitWidth + quantity;
  }
  std::string count = countDots(line);
  if (locationColumns() > 0) count += " " + line.location;
  first.at(end + 1, count);
  printLine(first.text());
  LineText second;
  second.at(7 + index, line.secondName.substr(0, std::min<std::size_t>(40, line.secondName.size())));
  printLine(second.text());
}

void endOfSheet() {
  const StocktakingReportState& s = reportState();
  output::checkPage(15);
  for (int i = 0; i < 10; ++i) printLine(std::string(static_cast<std::size_t>(s.width), '.'));
  const CountSheetOptions& options = countSheetOptions();
  if (!options.extraLines) return;
  output::checkPage(5);
  for (const std::string& line : options.lines) printLine(std::string(10, ' ') + line);
}

}  // namespace

void registerCountSheetHooks(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("WGLOAZN", [](Args&) {
    StocktakingReportState& s = reportState();
    s.width = sheetWidth();
    s.entry = 0;
    s.warehouse = currentReportLine().warehouse;
    output::setReportCargo(Value("AZN"));  // so that the driver ends the sheet with WKONAZN
    return Value();
  }, Reach::Program);
  table.add("WNAGAZN", [](Args&) {
    pageHeader();
    return Value();
  }, Reach::Program);
  table.add("WLINAZN", [](Args&) {
    printRow();
    return Value();
  }, Reach::Program);
  table.add("WKONAZN", [](Args&) {
    endOfSheet();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::stocktaking
