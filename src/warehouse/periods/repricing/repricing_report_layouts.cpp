// The layouts of the repricing's reports: "PC1" the lines per warehouse
// (two print lines a line: the card, then stock, price, value, new price,
// new value and difference) with the warehouse totals and "OGÓŁEM"; "PC2"
// the rows of the sums' work table; "PC3" the one-page summary; and the
// preview lines of "PC1" and "PC2".
#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/console/console.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/periods/repricing/repricing_reports.h"
#include "warehouse/periods/stocktaking/preview_support.h"
#include "warehouse/periods/stocktaking/report_support.h"

namespace gm::repricing {

namespace {

using catalogue::polish;
using stocktaking::LineText;
using stocktaking::layoutHook;
using stocktaking::rightAligned;
using stocktaking::printLine;
using xbase::Value;

constexpr int kSumsKeyEnd = 48;  // the key column of the sums ends before the values

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }
RepricingReportState& state() { return repricingReportState(); }

int width(const std::string& text) { return static_cast<int>(text.size()); }
// Measured from a formatted zero, so the columns follow the format in use. This holds as long as
// the text function gives every price the same length.
int priceWidth() { return width(stocktaking::priceText1(0)); }
int valueWidth() { return width(stocktaking::valueText1(0)); }
// Takes the width of the index field from the open lines table, or 20 when the table is not open
// or has no such field.
int indexWidth() {
  table::Table* t = catalogue::openedTable(kRepricingLinesTable);
  const int field = t == nullptr ? -1 : t->layout().find("SWW");
  return field < 0 ? 20 : t->layout().field(field).width;
}

// Reads whatever record the current work area stands on, so callers fetch the record first, before
// opening other tables. Without a valid current table the result is a default row, not an error.
template <class Row>
Row currentRecord() {
  table::Table* t = areas().currentTable();
  if (t == nullptr || !t->valid()) return {};
  return catalogue::RecordMap<Row>(t->layout()).read(*t);
}

// The columns of the positions: where each amount ends.
struct PositionColumns {
  int width, stock, price, value, newPrice, newValue, difference;
};
PositionColumns positionColumns() {
  const int c = priceWidth(), v = valueWidth();
  // The width is 106 at least and grows for long fields. With prices 12 wide and amounts 14 wide,
  // an index of 20 needs 20 + 24 + 42 + 6 = 92 and gets 106, while an index of 40 needs 112 and
  // gets it.
  const int w = std::max(106, indexWidth() + 2 * c + 3 * v + 6);
  return {w, w - 3 * v - 2 * c - 5, w - 3 * v - c - 4, w - 3 * v - 3, w - 2 * v - 2, w - v - 1, w};
}

// Shared by the total lines so that their amounts end in the same columns as those of the
// positions. Stock and prices have no totals.
void amounts(LineText& line, const PositionColumns& at, const RepricingSums& s) {
  line.endingAt(at.value, stocktaking::valueText1(s.value));
  line.endingAt(at.newValue, stocktaking::valueText1(s.newValue));
  line.endingAt(at.difference, stocktaking::valueText1(s.difference()));
}

std::string warehouseHeading(const std::string& warehouse) {
  return "Mag.  " + warehouse + " " + catalogue::trimmed(documents::warehouseName(warehouse));
}

void positionsHeader() {
  const PositionColumns at = positionColumns();
  output::writeStandardHeader(at.width, {"PRZECENA - KARTOTEKI MAGAZYNOWE", "POZYCJE", ""});
  // Number and description come from session values, which have to be set before the report runs.
  printLine("Nr przeceny: " + documents::textValue("NRREM") + " " + documents::textValue("R_OPISEK"));
  LineText heads;
  heads.at(0, "Indeks");
  // The offsets +1 and +8 after the index are used again in positionLine; change them together or
  // the headings no longer stand over their data.
  heads.at(indexWidth() + 1, "J.m.");
  heads.at(indexWidth() + 8, "Nazwa");
  printLine(heads.text());
  LineText amountsHead;
  amountsHead.endingAt(at.stock, polish("Ilość"));
  amountsHead.endingAt(at.price, "Cena");
  amountsHead.endingAt(at.value, polish("Wartość"));
  amountsHead.endingAt(at.newPrice, "Nowa cena");
  amountsHead.endingAt(at.newValue, "Nowa wart.");
  amountsHead.endingAt(at.difference, polish("Różnica"));
  printLine(amountsHead.text());
  printLine(std::string(static_cast<std::size_t>(at.width), '='));
}

void totalLine(const std::string& label, const RepricingSums& s) {
  // Asks for room for two lines, so that the rule and the totals below it stay on one page.
  output::checkPage(2);
  const PositionColumns at = positionColumns();
  printLine(std::string(static_cast<std::size_t>(at.width), '-'));
  LineText line;
  line.at(0, label);
  amounts(line, at, s);
  printLine(line.text());
}

// WSUMMAG: the totals of the warehouse in hand, rolled into the report's.
void warehouseTotal() {
  RepricingReportState& s = state();
  totalLine("RAZEM MAGAZYN  " + s.warehouse, s.warehouseSums);
  s.reportSums += s.warehouseSums;
  s.warehouseSums = {};
}

void positionLine() {
  RepricingReportState& s = state();
  const RepricingLine line = currentRecord<RepricingLine>();
  // A change of warehouse closes the previous one, so the lines must come grouped by warehouse. An
  // empty name means that no warehouse has been started yet and there is nothing to total.
  if (line.warehouse != s.warehouse) {
    if (!s.warehouse.empty()) warehouseTotal();
    s.warehouse = line.warehouse;
    // Four lines cover the heading and the two lines of the first position, so a heading is not
    // left alone at the foot of a page.
    output::checkPage(4);
    printLine(warehouseHeading(line.warehouse));
  }
  output::checkPage(2);
  const RepricingSums sums = sumsOf(line);
  s.warehouseSums += sums;
  std::string name, secondName, unit;
  {
    // The store lives only inside this block, and the texts are copied out before it closes. A
    // product that is not found leaves them empty, and the line is still printed and summed.
    cards::CardStore store(false);
    if (const auto product = store.findProduct(line.index)) {
      name = product->record.name;
      secondName = product->record.secondName;
      unit = product->record.unitOfMeasure;
    }
  }
  LineText card;
  card.at(0, line.index);
  card.at(indexWidth() + 1, unit);
  card.at(indexWidth() + 8, catalogue::trimmed(name) + " " + catalogue::trimmed(secondName));
  printLine(card.text());
  const PositionColumns at = positionColumns();
  LineText values;
  values.endingAt(at.stock, stocktaking::quantityText1(line.stock));
  values.endingAt(at.price, stocktaking::priceText1(line.price));
  values.endingAt(at.value, stocktaking::valueText1(sums.value));
  // With an unchanged price the new price and the difference stay blank, but the new value is
  // printed, so the printed new values still add up to the total.
  const bool changed = line.newPrice != line.price;
  if (changed) values.endingAt(at.newPrice, stocktaking::priceText1(line.newPrice));
  values.endingAt(at.newValue, stocktaking::valueText1(sums.newValue));
  if (changed) values.endingAt(at.difference, stocktaking::valueText1(sums.difference()));
  printLine(values.text());
}

// Matches the end of the last column: 48 for the key, three amounts and two single gaps. With
// amounts 14 wide the columns end at 62, 77 and 92, and the width is 50 + 42 = 92.
int sumsWidth() { return 50 + 3 * valueWidth(); }

void sumsHeader() {
  const bool byIndex = state().report == 2;
  output::writeStandardHeader(sumsWidth(), {"KARTOTEKI MAGAZYNOWE", "PODSUMOWANIE PRZECENY",
                                            byIndex ? polish("PRZECENA NA INDEKSACH W PRZEDSIĘBIORSTWIE")
                                                    : "SUMY MAGAZYNOWE"});
  const int v = valueWidth();
  LineText heads;
  heads.at(0, byIndex ? "Indeks" : "Magazyn ");
  heads.endingAt(kSumsKeyEnd + v, "Wart.kart.");
  heads.endingAt(kSumsKeyEnd + 2 * v + 1, "Nowa wart.");
  heads.endingAt(kSumsKeyEnd + 3 * v + 2, polish("Różnica"));
  printLine(heads.text());
  printLine(std::string(static_cast<std::size_t>(sumsWidth()), '='));
}

// The rows come ready from the work table, so nothing is added up here. The number field doubles
// as a marker: kRuleRow turns the row into a rule and kTotalRow into the total, while other rows
// are named by index in report 2 and by warehouse otherwise.
void sumsLine() {
  const SumsRow row = currentRecord<SumsRow>();
  if (catalogue::trimmed(row.number) == kRuleRow) {
    printLine(std::string(static_cast<std::size_t>(sumsWidth()), '-'));
    return;
  }
  const bool total = catalogue::trimmed(row.number) == kTotalRow;
  const int v = valueWidth();
  const RepricingSums s{row.value, row.newValue};
  LineText line;
  line.at(0, total ? "RAZEM" : state().report == 2 ? row.index : row.warehouse);
  line.endingAt(kSumsKeyEnd + v, stocktaking::valueText1(s.value));
  line.endingAt(kSumsKeyEnd + 2 * v + 1, stocktaking::valueText1(s.newValue));
  line.endingAt(kSumsKeyEnd + 3 * v + 2, stocktaking::valueText1(s.difference()));
  printLine(line.text());
}

void summaryPage() {
  // Prints sums that are already in the shared state. Starting "PC3" does not clear or compute
  // them, so they must be filled beforehand.
  const RepricingSums& s = state().reportSums;
  output::writeStandardHeader(60, {"KARTOTEKI MAGAZYNOWE", "PODSUMOWANIE PRZECENY", ""});
  printLine("");
  printLine("Nr przeceny: " + documents::textValue("NRREM"));
  printLine("");
  const auto amountLine = [](const char* label, double amount) {
    LineText line;
    line.at(0, polish(label));
    line.endingAt(60, stocktaking::valueText1(amount));
    printLine(line.text());
  };
  amountLine("Wartość kartotek:", s.value);
  amountLine("Wartość po przeszacowaniu:", s.newValue);
  printLine(std::string(60, '-'));
  amountLine("Różnica:", s.difference());
}

// The preview.
console::Console* previewConsole() { return console::currentConsole(); }
// The first data row of the preview. With the default of 5 the title stands on row 3 and the
// column names on row 4, so a value below 2 would leave no room for them.
int previewTop() { return output::ReportVariables::number("APOCZ", 5); }

void previewHeading(const std::string& title, const std::string& columns) {
  console::Console* console = previewConsole();
  if (console == nullptr) return;
  console->screen().write(previewTop() - 2, 1, title, console->colors().standard);
  console->screen().write(previewTop() - 1, 1, columns, console->colors().standard);
}

// Padded to 77 columns so that a short row wipes out a longer one shown there before.
void previewRow(int row, const std::string& text) {
  if (console::Console* console = previewConsole())
    console->screen().write(row, 1, catalogue::padded(text, 77), console->colors().standard);
}

// Follows the same rule as the printed line: an unchanged price leaves the new price and the
// difference blank, here padded so that the columns keep their places.
void previewPosition(int row) {
  const RepricingLine line = currentRecord<RepricingLine>();
  const bool changed = line.newPrice != line.price;
  previewRow(row, line.warehouse + "  " + catalogue::padded(line.index, static_cast<std::size_t>(indexWidth())) + " " +
                      rightAligned(cards::priceText(line.price), 13) + " " +
                      rightAligned(changed ? cards::priceText(line.newPrice) : "", 13) + " " +
                      rightAligned(changed ? cards::valueText(sumsOf(line).difference()) : "", 13));
}

void previewSums(int row) {
  const SumsRow sums = currentRecord<SumsRow>();
  if (catalogue::trimmed(sums.number) == kRuleRow) return previewRow(row, std::string(76, '-'));
  const bool total = catalogue::trimmed(sums.number) == kTotalRow;
  const RepricingSums s{sums.value, sums.newValue};
  const std::string key = total ? "RAZEM" : state().report == 2 ? sums.index : sums.warehouse;
  // The key is at least 8 wide, as in the heading written by ENAGPC2; both use the same expression
  // and have to change together.
  previewRow(row, catalogue::padded(key, static_cast<std::size_t>(std::max(8, indexWidth()))) +
                      rightAligned(cards::valueText(s.value), 14) + rightAligned(cards::valueText(s.newValue), 14) +
                      rightAligned(cards::valueText(s.difference()), 14));
}

}  // namespace

// The hooks are registered by name, made of a prefix for the step and the code of the layout. They
// share one report state, so for "PC1" the start hook has to run before the lines and the end hook
// after them.
void registerRepricingLayoutHooks(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("WGLOPC1", [](Args&) {
    RepricingReportState& s = state();
    // Cleared at the start, or a second printing would add to the sums of the first and take its
    // last warehouse as already begun.
    s.warehouseSums = s.reportSums = {};
    s.warehouse.clear();
    output::setReportCargo(Value("PC1"));  // so that the driver ends the report with WKONPC1
    return Value();
  }, Reach::Program);
  table.add("WNAGPC1", layoutHook<positionsHeader>, Reach::Program);
  table.add("WLINPC1", layoutHook<positionLine>, Reach::Program);
  table.add("WSUMMAG", layoutHook<warehouseTotal>, Reach::Program);
  // The last warehouse has no following line to close it, so it is totalled here before the grand
  // total. A report without lines skips that and prints only "OGÓŁEM".
  table.add("WKONPC1", [](Args&) {
    if (!state().warehouse.empty()) warehouseTotal();
    totalLine(polish("OGÓŁEM"), state().reportSums);
    return Value();
  }, Reach::Program);
  // No report cargo is set and no end hook is registered for "PC2", as its total arrives as a row
  // of the work table.
  table.add("WGLOPC2", [](Args&) { return Value(); }, Reach::Program);
  table.add("WNAGPC2", layoutHook<sumsHeader>, Reach::Program);
  table.add("WLINPC2", layoutHook<sumsLine>, Reach::Program);
  table.add("WGLOPC3", [](Args&) {
    output::setReportCargo(Value("PC3"));
    return Value();
  }, Reach::Program);
  // The header and line hooks of "PC3" print nothing; the whole page comes from its end hook, so
  // it appears once however many records are walked.
  table.add("WNAGPC3", [](Args&) { return Value(); }, Reach::Program);
  table.add("WLINPC3", [](Args&) { return Value(); }, Reach::Program);
  table.add("WKONPC3", layoutHook<summaryPage>, Reach::Program);
  table.add("ENAGPC1", [](Args&) {
    previewHeading("PRZECENA-KARTOTEKI MAGAZYNOWE - POZYCJE",
                   "MAG. " + catalogue::padded("INDEKS", static_cast<std::size_t>(indexWidth())) +
                       "          CENA     NOWA CENA" + polish(" RÓŻNICA WART."));
    return Value();
  }, Reach::Program);
  table.add("ELINPC1", [](Args& a) {
    // The row comes from the caller; a missing or non-numeric argument falls back to the first
    // data row.
    previewPosition(static_cast<int>(a[0].numOr(previewTop())));
    return Value();
  }, Reach::Program);
  table.add("ENAGPC2", [](Args&) {
    const bool byIndex = state().report == 2;
    previewHeading(polish("PODSUMOWANIE PRZECENY W ") + (byIndex ? polish("PRZEDSIĘBIORSTWIE") : "MAGAZYNACH"),
                   catalogue::padded(byIndex ? "INDEKS" : "MAGAZYN ", static_cast<std::size_t>(std::max(8, indexWidth()))) +
                       polish(" WARTOŚĆ KART.") + polish(" NOWA WARTOŚĆ") + polish("      RÓŻNICA"));
    return Value();
  }, Reach::Program);
  table.add("ELINPC2", [](Args& a) {
    previewSums(static_cast<int>(a[0].numOr(previewTop())));
    return Value();
  }, Reach::Program);
}

}  // namespace gm::repricing
