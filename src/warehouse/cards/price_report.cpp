/*
 * Lists the products, stock cards or lots priced at or below a limit, on paper or on screen. The
 * menu function asks for the limit and the source, then reportPrices collects the rows, records
 * the layout data in the context and copies the rows to a work table for printing. The registered
 * layout functions read the current record of that table back and format it. The layout data must
 * therefore be set, and the work table filled, before the print starts.
 */
#include "warehouse/cards/price_report.h"

#include <map>
#include <memory>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/report_driver.h"
#include "library/output/page_header.h"
#include "library/output/report_state.h"
#include "library/screen/alert.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/work_table.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kWorkArea = 501;
constexpr int kNameWidth = 41;
// The 15 characters of kAmountPicture and one space that parts the column from its neighbour.
constexpr int kAmountWidth = 16;
constexpr int kQuantityWidth = 15;
constexpr const char* kAmountPicture = "9999,999,999.99";
constexpr const char* kSuffix = "RP";

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// What the layout hooks of the run read (PL852).
struct PriceReportRun {
  explicit PriceReportRun(xbase::Context&) {}
  PricedTable source = PricedTable::Products;
  std::string limit, where;
  int indexWidth = 0, warehouseWidth = 0;
};

// Kept in the context because the layout functions receive only their call arguments and could not
// otherwise learn the source, limit and widths.
PriceReportRun& run() { return xbase::context().extension<PriceReportRun>(); }

// Pads on the left to kAmountWidth, so that the figures stand under the headings set by
// headingLine.
std::string amount(double x) {
  return std::string(kAmountWidth - 15, ' ') + xbase::transform(Value(x), kAmountPicture).value_or("");
}

std::string quantity(double x) { return xbase::formatNumberWithComma(x, kQuantityWidth, intValue("A_ROU1", 3)); }

// Keyed by the trimmed index, so padding does not spoil a match. When two products share an index
// the one read later wins; if the table cannot be used the map is empty and the report shows blank
// names.
std::map<std::string, std::string> productNames() {
  std::map<std::string, std::string> names;
  catalogue::TableUse use(kProductsTable, "");
  if (!use) return names;
  for (auto& held : catalogue::TableRecords<ProductCard>(*use).every(1, ""))
    names[trimmed(held.record.index)] = std::move(held.record.name);
  return names;
}

// Returns the records by value, so they outlive the use of the table. A table that cannot be used
// gives an empty list, the same as one without records.
template <class Record>
std::vector<catalogue::Held<Record>> everyRecord(int number) {
  catalogue::TableUse use(number, "");
  if (!use) return {};
  return catalogue::TableRecords<Record>(*use).every(1, "");
}

const char* whereText(PricedTable source) {
  switch (source) {
    case PricedTable::Products: return "w Kartotece Produktów";
    case PricedTable::StockCards: return "w Kartotece Magazynowej";
    case PricedTable::Lots: return "w zbiorze specyfikacji dostaw";
  }
  return "";
}

const char* shortName(PricedTable source) {
  switch (source) {
    case PricedTable::Products: return "KP";
    case PricedTable::StockCards: return "KM";
    case PricedTable::Lots: return "KMP";
  }
  return "";
}

// The work table of the rows, filled.
void fillRows(WorkTable& work, const std::vector<PricedRow>& rows, int warehouseWidth, int indexWidth) {
  table::Table& t = work.table();
  for (const PricedRow& row : rows) {
    t.appendBlank();
    // Fields are set by position: this order must match the field list in reportPrices and the
    // reads in currentRow.
    t.setField(0, Value(padded(row.warehouse, static_cast<std::size_t>(warehouseWidth))));
    t.setField(1, Value(padded(row.index, static_cast<std::size_t>(indexWidth))));
    t.setField(2, Value(padded(row.name, kNameWidth)));
    t.setField(3, Value(row.price));
    t.setField(4, Value(row.quantity));
    t.setField(5, Value(row.value));
  }
  t.flush();
  // Back to the first record, since appending leaves the table at its last one.
  t.first();
}

// Reads whichever work area is current, so the work table must be selected while the layout
// functions run. None past the last record or with no table in the area.
std::optional<PricedRow> currentRow() {
  table::Table* t = areas().currentTable();
  if (t == nullptr || t->eof()) return std::nullopt;
  return PricedRow{std::string(t->field(0).strOr("")), std::string(t->field(1).strOr("")),
                   std::string(t->field(2).strOr("")), t->field(3).numOr(0), t->field(4).numOr(0),
                   t->field(5).numOr(0)};
}

// The line of a row; the name only on paper.
std::string rowLine(const PricedRow& row, bool withName) {
  const PriceReportRun& r = run();
  // Products belong to no warehouse, so their lines begin with the index; headingLine drops the
  // same column.
  std::string line = r.source == PricedTable::Products ? std::string() : row.warehouse + " ";
  line += padded(row.index, static_cast<std::size_t>(r.indexWidth));
  if (withName) line += " " + padded(row.name, kNameWidth);
  return line + amount(row.price) + quantity(row.quantity) + amount(row.value);
}

std::string headingLine(bool withName) {
  const PriceReportRun& r = run();
  // The text must not be longer than the width, as the subtraction is unsigned. "Cena" in 16 gets
  // 12 spaces in front.
  const auto right = [](std::string_view text, int width) {
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + std::string(text);
  };
  // One more than the warehouse width, for the space that rowLine puts after the warehouse.
  std::string line = r.source == PricedTable::Products
                         ? std::string()
                         : padded("Mag.", static_cast<std::size_t>(r.warehouseWidth) + 1);
  line += padded("Indeks", static_cast<std::size_t>(r.indexWidth));
  if (withName) line += " " + padded(" Nazwa", kNameWidth);
  return line + right("Cena", kAmountWidth) + right(polish("Ilość"), kQuantityWidth) +
         right(polish("Wartość"), kAmountWidth);
}

Value printedHeader(xbase::Args&) {
  const std::string heading = headingLine(true);
  output::writeStandardHeader(static_cast<int>(heading.size()),
                              {polish("Raport produktów o cenach niższych od ") + run().limit, run().where, ""});
  // The underline is as long as the heading, which includes the name column on paper.
  output::writeLines({heading, std::string(heading.size(), '-')});
  return Value();
}

Value printedRow(xbase::Args&) {
  const std::optional<PricedRow> row = currentRow();
  // checkPage comes before the write and can hold the line back; at the end of the table it is not
  // called.
  if (row && output::checkPage(1)) output::writeLines({rowLine(*row, true)});
  return Value();
}

Value previewHeader(xbase::Args&) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return Value();
  console::Screen& screen = console->screen();
  const console::Attr attr = console->colors().standard;
  screen.write(3, 60, "Waluta:" + polish(textValue("MKCWAL0") == "ZLS" ? "Złoty stary" : "Złoty nowy"), attr);
  // The heading goes on the row just above the one in APOCZ: with the default 5, on row 4.
  const int row = output::ReportVariables::number("APOCZ", 5) - 1;
  // Padded to 79 columns so that a short line also covers what stood on the row; the name is left
  // out to save width.
  screen.write(row, 0, padded(headingLine(false), 79), attr);
  return Value();
}

Value previewRow(xbase::Args& a) {
  console::Console* console = console::currentConsole();
  const std::optional<PricedRow> row = currentRow();
  if (console == nullptr || !row) return Value();
  // The first argument is the screen row to write on; one that is not a number means row 0.
  console->screen().write(static_cast<int>(a[0].numOr(0)), 0, padded(rowLine(*row, false), 79),
                          console->colors().standard);
  return Value();
}

// None when the form ends with 0, which keeps a cancelled form apart from an entered limit of 0,
// itself a valid limit.
std::optional<double> askLimit(console::Console& console) {
  Value limit(0.0);
  const std::string prompt = polish("Raport produktów o cenach niższych lub równych od:");
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(limit), "LIMIT", kAmountPicture));
  field.prompt = prompt;
  if (screen::formDialog(console, "", {&field}, {}) == 0) return std::nullopt;
  return limit.numOr(0);
}

// RAP_CEN.
void runPriceReport() {
  console::Console* console = console::currentConsole();
  // Without a console there is nobody to ask, so the report ends here as if the form had been
  // cancelled.
  const std::optional<double> limit = console ? askLimit(*console) : std::nullopt;
  if (!limit) return;
  std::vector<std::string> tables{polish("Kartoteka Produktów"), "Kartoteka Magazynowa"};
  // Lots are offered only under valuation "R". They must stay last: the chosen number is cast
  // straight to PricedTable, so the menu order has to follow its values.
  if (textValue("MKCKMCENA") == "R") tables.push_back(polish("Zbiór specyfikacji dostaw"));
  // The limit is asked once and serves for one table after another until the choice is abandoned.
  while (true) {
    const int chosen = catalogue::ask(polish("Wybierz zbiór:"), tables);
    if (chosen <= 0) return;
    reportPrices(static_cast<PricedTable>(chosen), *limit);
  }
}

}  // namespace

std::vector<PricedRow> pricedAtOrBelow(PricedTable source, double limit) {
  // Held until the function returns, so it covers the reading of the product names as well as the
  // source table.
  const LiveRecordsOnly live;
  std::vector<PricedRow> rows;
  // Both sides are rounded to 2 decimals, as the report prints them: with limit 10, a price of
  // 10.004 is listed and 10.006, which becomes 10.01, is not.
  const auto listed = [limit](double price) { return xbase::xround(price, 2) <= xbase::xround(limit, 2); };
  if (source == PricedTable::Products) {
    for (const auto& held : everyRecord<ProductCard>(kProductsTable)) {
      const ProductCard& p = held.record;
      // The value is worked out from stock and price: 3 at 1.25 gives 3.75. No warehouse is given.
      if (listed(p.price)) rows.push_back({"", p.index, p.name, p.price, p.stock, xbase::xround(p.stock * p.price, 2)});
    }
    return rows;
  }
  // Loaded once for the whole scan, because cards and lots carry only the index; an index without
  // a product gets an empty name.
  const std::map<std::string, std::string> names = productNames();
  const auto nameOf = [&names](const std::string& index) {
    const auto found = names.find(trimmed(index));
    return found == names.end() ? std::string() : found->second;
  };
  if (source == PricedTable::StockCards) {
    for (const auto& held : everyRecord<StockCard>(kStockCardsTable)) {
      const StockCard& c = held.record;
      // The value is the one stored on the card, not stock times price, so the two may differ in
      // the report.
      if (listed(c.price)) rows.push_back({c.warehouse, c.index, nameOf(c.index), c.price, c.stock, c.value});
    }
    return rows;
  }
  for (const auto& held : everyRecord<Lot>(kLotsTable)) {
    const Lot& l = held.record;
    if (listed(l.purchasePrice))
      rows.push_back({l.warehouse, l.index, nameOf(l.index), l.purchasePrice, l.stock,
                      xbase::xround(l.stock * l.purchasePrice, 2)});
  }
  return rows;
}

bool reportPrices(PricedTable source, double limit, const ReportDevice& device) {
  // Collected first, because the index width below depends on the rows found.
  const std::vector<PricedRow> rows = pricedAtOrBelow(source, limit);
  PriceReportRun& r = run();
  r.source = source;
  // The limit as the report prints it, without the padding, for use inside the titles.
  r.limit = trimmed(amount(limit));
  r.where = polish(whereText(source));
  r.warehouseWidth = intValue("DL_MG", 3);
  r.indexWidth = intValue("DL_S", 20);
  // Widened to the longest index found: with DL_S at 20 and an index of 24 characters the column
  // becomes 24. The work table's field and the printed lines both take this width, so they stay
  // aligned.
  for (const PricedRow& row : rows) r.indexWidth = std::max(r.indexWidth, static_cast<int>(row.index.size()));
  WorkTable work(kWorkArea, "ROBRP", "ROBRP.DBF",
                 {catalogue::charField("MAGAZYN", r.warehouseWidth), catalogue::charField("SWW", r.indexWidth),
                  catalogue::charField("NAZWA", kNameWidth), catalogue::numField("CENA", 15, 2),
                  catalogue::numField("ILOSC", kQuantityWidth, intValue("A_ROU1", 3)),
                  catalogue::numField("WARTOSC", 15, 2)});
  // No rows were written yet, so the caller simply gets false and nothing is printed.
  if (!work.valid()) return false;
  fillRows(work, rows, r.warehouseWidth, r.indexWidth);
  work.print({std::string(shortName(source)) + polish(" Produkty z ceną niższą niż ") + r.limit, kSuffix, {}}, device);
  return true;
}

// The four layout names end in kSuffix, which reportPrices hands to the print; a changed suffix
// needs changed names here.
void registerPriceReportFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  // Answers true even when the user gave no limit or chose no table.
  table.add("RAP_CEN", [](xbase::Args&) {
    runPriceReport();
    return Value(true);
  }, Reach::Program);
  table.add("WNAGRP", printedHeader, Reach::Program);
  table.add("WLINRP", printedRow, Reach::Program);
  table.add("ENAGRP", previewHeader, Reach::Program);
  table.add("ELINRP", previewRow, Reach::Program);
}

}  // namespace gm::cards
