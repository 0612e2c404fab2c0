/*
 * Prints and shows the delivery lots, and starts the two sister reports that share its limits
 * form. startReport() asks for the report, its limits and currency, then startLotList() resets the
 * sums and filters the lots table. After that a report suffix names the layout hooks that take
 * over. For the plain list, printedRow() and screenRow() each work on the lot the table stands on,
 * while the sums live in a LotReport kept in the current context. KONWKMP must close a run, since
 * the filter and the report currency outlast the hooks.
 */
#include "warehouse/cards/lots_report.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/lookup_keys.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/field_lookups.h"
#include "warehouse/cards/limit_fields.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/lot_payment_report.h"
#include "warehouse/cards/lot_rotation_report.h"
#include "warehouse/cards/lots_report_currency.h"
#include "warehouse/cards/lots_report_limits.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

// Shared by the headings, the lot lines and quantityColumn(), so a change here moves the rows and
// the sums together; the literal spacing in headingLines() has to be adapted by hand.
constexpr std::size_t kNumberWidth = 5, kIndexWidth = 20, kNameWidth = 40, kDateWidth = 8, kSequenceWidth = 3;

// What the layout hooks carry from row to row: the filter's description,
// the group in hand and the sums of the index, the warehouse and all.
struct LotReport {
  // The context is ignored. startLotList() uses this constructor as well, to clear all sums by
  // assigning a fresh object.
  explicit LotReport(xbase::Context&) {}
  std::string description;
  long counter = 0;
  std::string warehouse;
  double indexQuantity = 0, indexValue = 0, warehouseValue = 0, totalValue = 0;
};

LotReport& report() { return xbase::context().extension<LotReport>(); }
// Null while the lots table is not open, so callers test the result before using it.
table::Table* lotTable() { return catalogue::openedTable(kLotsTable); }

// Reads the record the table stands on without moving it; at the end of the table it gives a
// default Lot.
Lot current() {
  table::Table* t = lotTable();
  if (t == nullptr || t->eof()) return {};
  return catalogue::RecordMap<Lot>(t->layout()).read(*t);
}

// Pads on the left but never cuts: a text wider than the column keeps all its characters and
// pushes the rest of the line to the right.
std::string right(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text) : std::string(width - text.size(), ' ') + std::string(text);
}

// The lot's delivery date as YY.MM.DD.
std::string lotDay(const Lot& lot) {
  // Relies on the label opening with six date characters: "240315" becomes "24.03.15". A label
  // shorter than four characters would make substr() throw.
  const std::string label = lotLabel(lot.number);
  return label.substr(0, 2) + "." + label.substr(2, 2) + "." + label.substr(4, 2);
}

// The part of the lot number after its code. A number that is too short gives three blanks, so the
// columns after it keep their place.
std::string sequence(const Lot& lot) {
  return lot.number.size() >= kLotNumberWidth ? lot.number.substr(kLotCodeWidth) : std::string(kSequenceWidth, ' ');
}

// The column where the quantity starts, and the widths after it.
std::size_t quantityColumn() { return kNumberWidth + 1 + kIndexWidth + 1 + kNameWidth + 1 + kDateWidth + 1 + kSequenceWidth + 1; }
// The widths are measured on a formatted zero, so the columns follow the format of the text
// functions and line up as long as these return a fixed width.
std::size_t quantityWidth() { return quantityText(0).size(); }
std::size_t priceWidth() { return priceText(0).size(); }
std::size_t valueWidth() { return valueText(0).size(); }
// Skips the quantity and the purchase price, with one blank after each, as lotLines() writes them.
std::size_t valueColumn() { return quantityColumn() + quantityWidth() + 1 + priceWidth() + 1; }

// The lookup may change the selected work area, so the area state is kept around it; the report is
// still standing on its lot when this is called. An unknown index gives an empty name, which
// lotLines() pads with blanks.
std::string productName(const std::string& index) {
  const table::SavedAreaState kept(workAreas());
  CardStore store(false);
  const auto product = store.findProduct(index);
  return product ? product->record.name : std::string();
}

std::vector<std::string> headingLines() {
  // The pieces add up to quantityColumn(): 6 for "Lp.", 20 for the index, 41 for the name and 14
  // for date and number make 81, the column where a lot's quantity begins.
  std::string first = "Lp.   " + padded("Indeks", kIndexWidth) + padded(" Nazwa", kNameWidth + 1) + " Data      Nr " +
                      right(polish("Ilość"), quantityWidth());
  if (!pricesHidden())
    first += right(" Cena zakupu", priceWidth() + 1) + right(polish(" Wartość"), valueWidth() + 1) +
             right(" C.sprzed.", priceWidth() + 1);
  return {first, polish(" Dostawca        Dokument     Poz. ") + padded(polish("D.ważn."), xbase::blankDate().size() + 1) +
                     "Nr serii   Partia     Lokaliz"};
}

// Follows the first heading line, so the printout is narrower when prices are hidden.
std::size_t printWidth() { return std::max<std::size_t>(headingLines()[0].size(), 80); }

// A price of the base currency in the report currency.
double inReportCurrency(double price) { return price * lotReportCurrency().rate; }

std::vector<std::string> lotLines(const Lot& lot, long counter) {
  std::string first = right(std::to_string(counter), kNumberWidth) + " " + padded(lot.index, kIndexWidth) + " " +
                       padded(productName(lot.index), kNameWidth) + " " + lotDay(lot) + " " + sequence(lot) + " " +
                       quantityText(lot.stock);
  // Prices stand at the end of the line, so leaving them out shifts no other column. The value is
  // the stock times the converted purchase price, as in printedRow().
  if (!pricesHidden())
    first += " " + priceText(inReportCurrency(lot.purchasePrice)) + " " +
             valueText(lot.stock * inReportCurrency(lot.purchasePrice)) + " " + priceText(inReportCurrency(lot.salePrice));
  // The widths mirror the second heading: 1 + 15 + 1 + 12 + 1 + 4 + 1 puts the validity date at
  // column 35, under its title. The location comes last and needs no padding.
  const std::string second = " " + padded(lot.supplier, 15) + " " +
                             padded(trimmed(lot.documentKind) + " " + trimmed(lot.documentNumber), 12) + " " +
                             padded(lot.position, 4) + " " + xbase::shownDate(lot.validUntil) + " " + padded(lot.serial, 10) +
                             " " + padded(lot.batch, 10) + " " + lot.location;
  return {first, second};
}

// A sum line: the words, then the quantity (when given) and the value at
// their columns; the value is left out for a user prices are hidden from.
std::string sumLine(const std::string& words, std::optional<double> quantity, double value) {
  std::string line = padded(words, quantity ? quantityColumn() : valueColumn());
  // Blanks fill the purchase price column, so the value lands at valueColumn() whether or not a
  // quantity is given.
  if (quantity) line += quantityText(*quantity) + " " + std::string(priceWidth(), ' ') + " ";
  if (!pricesHidden()) line += valueText(value);
  return catalogue::rightTrimmed(line);
}

// The key of the next lot the filter lets through (none at the end).
std::optional<std::pair<std::string, std::string>> nextKey(table::Table& t) {
  // Looks one record ahead and returns to the remembered one, at the end of the table too;
  // otherwise the caller would go on from the wrong lot.
  const std::uint32_t recno = t.recno();
  t.skip(1);
  std::optional<std::pair<std::string, std::string>> key;
  if (!t.eof()) key = std::pair{fieldText(t, "MAGAZYN"), fieldText(t, "SWW")};
  t.goTo(recno);
  return key;
}

Value printedHeader(Args&) {
  const std::string description = report().description;
  output::writeStandardHeader(static_cast<int>(printWidth()),
                              {"Kartoteka Magazynowa", "Specyfikacje dostaw", description});
  std::vector<std::string> lines = headingLines();
  lines.push_back(std::string(printWidth(), '='));
  lines.push_back("Waluta:" + lotCurrencyName());
  // Cuts the filter's description into at most three lines of the print width. With a width of
  // 130, a text of 300 characters gives lines of 130, 130 and 40; anything past 390 is left out.
  for (std::size_t at = 0; at < description.size() && at < 3 * printWidth(); at += printWidth())
    lines.push_back(description.substr(at, printWidth()));
  lines.push_back(std::string(printWidth(), '-'));
  output::writeLines(lines);
  return Value();
}

// One lot, after its warehouse's heading when it opens one, and the sums
// of the groups it closes.
Value printedRow(Args&) {
  // Adds the lot to three levels of sums, then looks at the next key to see which groups end here.
  // This needs the lots of a warehouse, and within it of an index, to follow one another, which
  // the order set in startLotList() provides.
  table::Table* t = lotTable();
  if (t == nullptr || t->eof()) return Value();
  LotReport& r = report();
  const Lot lot = current();
  std::vector<std::string> lines;
  // The counter test prints the first heading even when the first lot's warehouse is blank and so
  // equals the initial empty text.
  if (r.counter == 0 || r.warehouse != lot.warehouse)
    lines.push_back(catalogue::rightTrimmed("Mag.:" + lot.warehouse + " " + trimmed(warehouseName(lot.warehouse))));
  r.warehouse = lot.warehouse;
  const double value = lot.stock * inReportCurrency(lot.purchasePrice);
  // The number runs on through all warehouses and is not reset with the groups.
  for (std::string& line : lotLines(lot, ++r.counter)) lines.push_back(std::move(line));
  r.indexQuantity += lot.stock;
  r.indexValue += value;
  r.warehouseValue += value;
  r.totalValue += value;
  const auto next = nextKey(*t);
  // The warehouse is compared too, because one warehouse may end with the same index the next one
  // begins with. Lots of 10 and 5 pieces at 4.00 close with a quantity of 15 and a value of 60.
  if (!next || next->first != lot.warehouse || next->second != lot.index) {
    lines.push_back(sumLine("Razem " + trimmed(lot.index), r.indexQuantity, r.indexValue));
    r.indexQuantity = r.indexValue = 0;
  }
  // Comes after the index sum, so the sums print from the inner group outwards. A missing next key
  // closes all three levels at once.
  if (!next || next->first != lot.warehouse) {
    lines.push_back(sumLine("Razem magazyn " + lot.warehouse + ":", std::nullopt, r.warehouseValue));
    r.warehouseValue = 0;
  }
  if (!next) lines.push_back(sumLine(polish("Ogółem:"), std::nullopt, r.totalValue));
  // Heading, lot and sums are submitted as one block, so the page check covers them together;
  // nothing is written when it answers no.
  if (output::checkPage(static_cast<int>(lines.size()) - 1)) output::writeLines(lines);
  return Value();
}

// Does nothing without a console. The column heading goes on the row just above the first lot: row
// 4 when APOCZ is not set and 5 is assumed.
Value screenHeader(Args&) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return Value();
  const console::Attr attr = console->colors().standard;
  console->screen().write(3, 10, "KARTOTEKI MAGAZYNOWE WG DOSTAW", attr);
  console->screen().write(3, 60, "Waluta: " + lotCurrencyName(), attr);
  std::string heading = "Mag." + padded("Indeks", kIndexWidth + 1) + " Data      Nr " + right(polish("Ilość"), quantityWidth());
  if (!pricesHidden()) heading += right("Cena zak.", priceWidth() + 1) + right("C.sprzed.", priceWidth() + 1);
  const int row = output::ReportVariables::number("APOCZ", 5) - 1;
  console->screen().write(row, 0, padded(heading, 79), attr);
  return Value();
}

// Paints the current lot on the screen row given as the first argument. It touches neither the
// counter nor the sums, so repainting a lot cannot count it twice. Padding to 79 characters wipes
// what the row held before.
Value screenRow(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* t = lotTable();
  if (console == nullptr || t == nullptr || t->eof()) return Value();
  const Lot lot = current();
  std::string line = padded(lot.warehouse, 4) + padded(lot.index, kIndexWidth + 1) + " " + lotDay(lot) + "  " +
                     sequence(lot) + " " + quantityText(lot.stock);
  if (!pricesHidden())
    line += " " + priceText(inReportCurrency(lot.purchasePrice)) + " " + priceText(inReportCurrency(lot.salePrice));
  console->screen().write(static_cast<int>(a[0].numOr(0)), 0, padded(line, 79), console->colors().standard);
  return Value();
}

// The lookup of a limit's field (Tab, Alt+F1): the warehouses, the
// products, the suppliers among the customers, today for a date.
std::function<void(screen::FormField&, bool)> limitLookup(LotLimitKind kind) {
  switch (kind) {
    case LotLimitKind::Warehouse: return lookupAs("F_MAGAZYN");
    case LotLimitKind::Index: return lookupAs("F_SWW");
    case LotLimitKind::Supplier: return lookupAs("F_DOSTAWCA");
    case LotLimitKind::Date: return lookupAs("F_DATA");
    // An empty function leaves the field without a lookup.
    default: return {};
  }
}

// The currency's row: after the document kind.
int currencyRow() {
  // Rows count from 0, so a document kind at position 8 has row 8 and the currency row 9.
  // askLimits() skips the same row when it inserts the field.
  const std::vector<LotReportLimit>& limits = lotReportLimits();
  const auto kind = std::ranges::find(limits, LotLimitKind::DocumentKind, &LotReportLimit::kind);
  return static_cast<int>(kind - limits.begin()) + 1;
}

// The form's values, in the order of lotReportLimits(), the currency after
// the document kind (when it is offered) and the fields a report adds
// after them; false after Esc.
bool askLimits(std::vector<Value>& values, std::unique_ptr<screen::FormField> currency,
               std::vector<std::unique_ptr<screen::FormField>> extra) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const std::vector<LotReportLimit>& limits = lotReportLimits();
  const std::string index = textValue("MKCPICIND");
  std::vector<std::unique_ptr<screen::FormField>> owned;
  int row = 0;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const std::string prompt = polish(limits[i].prompt);
    // The index takes its picture from the session, the document kind is two upper-case
    // characters, and texts and suppliers are turned to upper case. The remaining kinds have no
    // picture.
    const std::string picture = limits[i].kind == LotLimitKind::Index ? index
                                : limits[i].kind == LotLimitKind::DocumentKind ? "!!"
                                : limits[i].kind == LotLimitKind::Text || limits[i].kind == LotLimitKind::Supplier
                                    ? "@!"
                                    : "";
    // The field edits values[i] in place, so the vector needs an element for each limit and must
    // not be resized while the form is open.
    owned.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        row++, 0, console::bindTo(values[i]), limits[i].variable, picture)));
    owned.back()->prompt = prompt;
    owned.back()->valueRoutine = limitLookup(limits[i].kind);
    if (limits[i].kind == LotLimitKind::Warehouse) owned.back()->get->setValid(warehouseLimitAccepted);
    // A null currency means the choice is not offered; no row is then used up and the later limits
    // stay directly below.
    if (limits[i].kind == LotLimitKind::DocumentKind && currency) {
      owned.push_back(std::move(currency));
      ++row;
    }
  }
  // Goes by position: the fourth field starts from the value of the third limit. Reordering the
  // limits, or placing the currency before this field, would pair the wrong two.
  startAsLower(*owned[3]->get, values[2]);
  // The form gets plain pointers, while `owned` keeps the fields alive until the dialog has
  // returned.
  for (auto& field : extra) owned.push_back(std::move(field));
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned) fields.push_back(f.get());
  // Must live as long as the dialog: with the general lookup keys off, the fields answer them
  // through their own valueRoutine.
  const screen::LookupKeysOff fieldsLookUpThemselves(console->keyboard());
  return screen::formDialog(*console, "", fields, {}) != 0;
}

// S_W_KMP: the report chosen, its form, and the lots it covers.
void startReport() {
  console::Console* console = console::currentConsole();
  // Every way out without a report goes through this, so that the driver finds the cancel variable
  // set.
  const auto cancel = [] { setValue(output::report_variable::kCancel, Value("R")); };
  if (console == nullptr) return cancel();
  const std::vector<screen::DialogItem> choices{{"1 Specyfikcje dostaw", true, 1},
                                                {"2 Rotacje ", true, 2},
                                                {polish("3 Stany magazynowe wg dostaw z terminem płatności"), true, 3}};
  const int chosen = screen::listDialog(*console, "", choices, 1, {});
  if (chosen < 1 || chosen > 3) return cancel();
  const bool rotation = chosen == 2, payments = chosen == 3;
  bool untouchedOnly = false;
  // The question is put for a printed rotation only; on the screen all deliveries are taken. Esc
  // returns 0 and cancels, and the second answer is preselected.
  if (rotation && !output::ReportVariables::onScreen()) {
    const int deliveries = screen::listDialog(
        *console, "Dostawy: ", {{polish("całość w magazynie"), true, 1}, {"wszystkie", true, 2}}, 2, {});
    if (deliveries == 0) return cancel();
    untouchedOnly = deliveries == 1;
  }
  // The added fields write into this form, which is read again after the dialog, so it is declared
  // outside the branch that builds them.
  RotationForm rotationForm;
  std::vector<Value> values = lotReportDefaults();
  // Starts as the session's currency and stays so when no currency field is offered, so the lookup
  // below has a code in either case.
  Value currencyCode(textValue("MKCWAL0"));
  std::unique_ptr<screen::FormField> currency = lotCurrencyField(currencyCode, currencyRow());
  // First row below the limits and the currency: 12 limits with a currency fill rows 0 to 12, so
  // the added fields begin at 13. It has to be worked out before the currency field is moved away.
  const int extraRow = static_cast<int>(values.size()) + (currency ? 1 : 0);
  std::vector<std::unique_ptr<screen::FormField>> extra;
  Value overdueDays(90.0);
  if (rotation) extra = rotationFields(rotationForm, extraRow);
  if (payments) extra.push_back(overdueDaysField(overdueDays, extraRow));
  if (!askLimits(values, std::move(currency), std::move(extra))) return cancel();
  // An unknown currency cancels here, before the filter is set, so there is nothing to undo.
  const std::optional<LotReportCurrency> shown = lotCurrencyOf(std::string(currencyCode.strOr("")));
  if (!shown) return cancel();
  setLotReportCurrency(*shown);
  // Must precede the start of the other two reports, which take the filtered table and the
  // description made here.
  startLotList(values);
  table::Table* lots = lotTable();
  if (lots == nullptr || (!rotation && !payments)) {
    setValue(output::report_variable::kSuffix, Value("KMP"));
    return;
  }
  const bool started =
      rotation ? startRotationReport(*lots, rotationForm.limits(untouchedOnly), report().description)
               : startPaymentReport(*lots, static_cast<int>(overdueDays.numOr(90)), report().description);
  if (!started) {
    // The filter was already set by startLotList(), so a report that fails to start lifts it
    // before cancelling.
    lots->setFilter("");
    return cancel();
  }
  // The suffix completes the names of the layout hooks, as "KMP" does in WNAGKMP and WLINKMP.
  setValue(output::report_variable::kSuffix, Value(rotation ? "KMPR" : "KMPZ"));
}

}  // namespace

void startLotList(std::span<const xbase::Value> limits) {
  LotReport& r = report();
  // Clears sums, counter, warehouse and description together, so nothing of an earlier run reaches
  // the new one, even when the lots table is not open.
  r = LotReport(xbase::context());
  if (table::Table* t = lotTable()) {
    // The group sums in printedRow() depend on this order.
    t->setOrder(1);
    r.description = filterLots(*t, limits);
  }
}

void registerLotsReportFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("S_W_KMP", [](Args&) {
    startReport();
    return Value();
  }, Reach::Program);
  table.add("KONWKMP", [](Args&) {
    // Both are called whichever report has run, so each must accept that it was never started.
    endRotationReport();
    endPaymentReport();
    // Back to the session's currency at rate 1, so prices are no longer converted.
    setLotReportCurrency({trimmed(textValue("MKCWAL0")), 1});
    if (table::Table* t = lotTable()) {
      t->setFilter("");
      // Leaves the lots table selected, whatever area the report ended in.
      workAreas().select(t->area());
    }
    return Value();
  }, Reach::Program);
  // Open to expressions because the filter's text calls it, while the hooks are reached from the
  // program.
  table.add("KMPDATA", [](Args& a) { return Value(lotDate(a[0].strOr(""))); }, Reach::Expressions);
  table.add("WNAGKMP", printedHeader, Reach::Program);
  table.add("WLINKMP", printedRow, Reach::Program);
  table.add("ENAGKMP", screenHeader, Reach::Program);
  table.add("ELINKMP", screenRow, Reach::Program);
}

}  // namespace gm::cards
