/*
 * Turns numbers, texts and filter settings into the printed lines and preview rows of the document
 * reports. Settings are read from the session by name, and the pictures for screen or print decide
 * how wide an amount is. Printing goes through the current OutputPath at the line counter kept in
 * ReportVariables; the counter moves on after each line, so calls must come in the order of the
 * page. The preview functions write to fixed or given rows of the current console instead and
 * leave that counter alone.
 */
#include "warehouse/reports/report_page.h"

#include "library/catalogue/catalogue_table.h"
#include "library/currencies/currency_service.h"
#include "library/currencies/rate_table.h"
#include "library/output/output_path.h"
#include "library/output/page_header.h"
#include "library/output/report_state.h"
#include "library/screen/frame.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/cards/warehouse_code_check.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/module/warehouse_access.h"
#include "warehouse/reports/filter_description.h"
#include "warehouse/reports/report_choices.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using output::OutputPath;
using output::ReportVariables;

// Right-aligns the text: at width 14, "1234.50" gets seven blanks in front. A longer text becomes
// a full width of asterisks, because a number with digits cut off would read as a different
// amount.
std::string fitted(std::string text, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (text.size() > w) return std::string(w, '*');
  return std::string(w - text.size(), ' ') + text;
}

// The part of a preview's row inside its frame.
std::string insideFrame(std::string_view line) { return std::string(line.substr(0, kPreviewWidth)); }

}  // namespace

std::string warehouseName(std::string_view code) {
  if (!sessionFlag("MEMJO")) return {};
  return text_rule::trimmed(cards::warehouseTableName(code).value_or(""));
}

std::string currencyOfReport() {
  // MKCWAL0 is the fallback for WALWYDR. The code is trimmed here because it serves both as the
  // lookup key and, with the table closed, as the text shown.
  const std::string code = text_rule::trimmed(sessionText("WALWYDR", sessionText("MKCWAL0")));
  if (catalogue::openedTable(currencies::kCurrencyTable) == nullptr) return code;
  return text_rule::trimmed(currencies::currencyName(code));
}

// Each picture has its own width variable, and the two must agree: a picture that yields more
// characters than its width turns the amount into asterisks.
ReportPictures ReportPictures::forOutput(bool screen) {
  ReportPictures p;
  p.quantity = sessionText(screen ? "MEMIL" : "MEMIL1", "9999999999.999");
  p.value = sessionText(screen ? "MEMWAR" : "MEMWAR1", "99999999999.99");
  p.price = sessionText(screen ? "MEMGR" : "MEMGR1", "99999999999.99");
  p.quantityWidth = sessionNumber(screen ? "DL_I" : "DL_I1", 13);
  p.valueWidth = sessionNumber(screen ? "DL_W" : "DL_W1", 14);
  p.priceWidth = sessionNumber(screen ? "DL_C" : "DL_C1", 14);
  return p;
}

ReportPictures ReportPictures::current() { return forOutput(ReportVariables::onScreen()); }

// The blanks left by the picture are trimmed first, so the width alone sets the size of the cell.
// A number that cannot be formatted gives a cell of blanks.
std::string pictured(double number, const std::string& picture, int width) {
  return fitted(text_rule::trimmed(xbase::transform(xbase::Value(number), picture).value_or("")), width);
}

// A hidden amount still returns a cell, so the values after it keep their columns.
xbase::Value valueCell(double number, const ReportPictures& pictures, bool hidden) {
  if (hidden) return xbase::Value(std::string());
  return xbase::Value(pictured(number, pictures.value, pictures.valueWidth));
}

xbase::Value quantityCell(double number, const ReportPictures& pictures) {
  return xbase::Value(pictured(number, pictures.quantity, pictures.quantityWidth));
}

xbase::Value text(std::string_view value) { return xbase::Value(std::string(value)); }

void printLine(std::string_view line) {
  OutputPath::current().moveTo(ReportVariables::line(), 0);
  OutputPath::current().write(line);
  ReportVariables::setLine(ReportVariables::line() + 1);
}

void printColumns(const output::ColumnLayout& layout, const xbase::ValueList& values) {
  OutputPath::current().moveTo(ReportVariables::line(), 0);
  OutputPath::current().write(layout.format(values));
  ReportVariables::setLine(ReportVariables::line() + 1);
}

// Blanks and characters form one string, so a rule takes a whole line: from 5 and count 3 give
// five blanks, three characters and one step of the counter.
void printRule(char character, int from, int count) {
  printLine(std::string(static_cast<std::size_t>(from), ' ') + std::string(static_cast<std::size_t>(count), character));
}

void printPageHeader(const std::array<std::string, 3>& titles, const std::vector<std::string>& columnTitles) {
  const int width = sessionNumber("WYDLEN", 120);
  output::writeStandardHeader(width, titles);
  DescriptionContext context;
  context.report = sessionText("NZ");
  context.currencyName = currencyOfReport();
  // The filter is read from the session at each page header, so the run's conditions must stay
  // there until the last page is printed.
  const ReportFilter filter = ReportFilter::fromSession();
  context.kindSymbol = documents::KindSymbols::fromSession().symbolOf(filter.kind);
  context.sellingPrice = ReportChoices::current().priceKind == PriceKind::Selling;
  context.town = sessionText("S_MIASTO");
  context.team = sessionText("TEAMKL");
  context.indexWidth = sessionNumber("DL_S", 15);
  for (const std::string& line : describeFilter(filter, context, width)) printLine(line);
  for (const std::string& line : columnTitles) printLine(line);
  printLine(std::string(static_cast<std::size_t>(width), '='));
}

std::string warehouseHeading(std::string_view word, std::string_view code, bool continued) {
  std::string heading = word.empty() ? std::string() : std::string(word) + " ";
  heading += text_rule::trimmed(cards::warehouseLimit(code));
  if (const std::string name = warehouseName(code); !name.empty()) heading += " " + name;
  // The cut comes before the suffix, so a long name cannot push out the continuation note; a
  // continued heading can reach 60 + 14 = 74 characters.
  heading = heading.substr(0, 60);
  if (continued) heading += " - ciag dalszy";
  return heading;
}

std::string warehouseWord() { return text_rule::trimmed(sessionText("MEMKMNAZ", "Magazyn")); }

void drawScreenHeader(std::string_view title, const std::vector<std::string>& columnTitles, std::string_view bottom,
                      bool currencyShown) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  screen::drawFrame(*console, title, "");
  if (currencyShown) console->screen().write(3, 60, "Waluta: " + currencyOfReport(), console->colors().enhanced);
  int row = 4;
  for (const std::string& line : columnTitles)
    console->screen().write(row++, 1, insideFrame(line), console->colors().standard);
  // An empty text leaves row 23 as the frame drew it.
  if (!bottom.empty()) console->screen().write(23, 1, insideFrame(bottom), console->colors().standard);
}

void drawScreenLine(int row, std::string_view line) {
  if (console::Console* console = console::currentConsole())
    console->screen().write(row, 1, insideFrame(line), console->colors().standard);
}

// Only "S" selects the shops; a missing or different F_WYR counts as "M".
std::string unitWord() { return sessionText("F_WYR", "M") == "S" ? "Sklepowe" : "Magazynowe"; }

}  // namespace gm::reports
