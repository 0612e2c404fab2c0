/*
 * Asks for limits on the open reservations table, filters that table by them, and supplies the
 * report driver with headers and lines for print and for screen. startReport runs first: the
 * form's values become session variables, a filter condition that names those variables, a
 * description and a total. The description and total stay in a ReservationReport held by the
 * context, where the later hooks pick them up. The row hooks read whatever record the table stands
 * on and do not move it. The filter stays on the table until liftReservationFilter is called.
 */
#include "warehouse/cards/reservation_report.h"

#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/screen/alert.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/limit_fields.h"
#include "warehouse/cards/reservation_rules.h"
#include "warehouse/cards/reservations.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

constexpr int kPrintWidth = 100;

// What the layout hooks read: the filter's description and the total.
struct ReservationReport {
  explicit ReservationReport(xbase::Context&) {}
  std::string description;
  double total = 0;
};

// One instance per context carries the description and total from applyLimits to hooks that are
// called separately later.
ReservationReport& report() { return xbase::context().extension<ReservationReport>(); }
table::Table* reservations() { return catalogue::openedTable(kReservationsTable); }

// The number of decimals comes from the session value A_ROU1, or 3 when it is not set.
std::string quantity(double q) { return xbase::formatNumberWithComma(q, 12, intValue("A_ROU1", 3)); }
// A limit cut at its first blank, as the filter compares it.
std::string cut(const Value& v) {
  // Without a blank, find gives npos and substr keeps the whole text.
  const std::string text = trimmed(v.strOr(""));
  return text.substr(0, text.find(' '));
}

// One condition of the filter: the variable holding the typed value, the
// fixed comparison that names it, and its words in the description.
struct Limit {
  // The condition refers to this variable by name, so the variable must hold the limit for as long
  // as the filter is set.
  const char* variable;
  const char* condition;
  const char* description;
};

// The form's values, in the order of kLimits.
constexpr Limit kLimits[] = {
    {"KMR_MAGOD", "FIELD->MAGAZYN>=KMR_MAGOD", "Magazyn od:"},
    {"KMR_MAGDO", "FIELD->MAGAZYN<=KMR_MAGDO", " Magazyn do:"},
    {"KMR_INDOD", "LEFT(FIELD->SWW,LEN(KMR_INDOD))>=KMR_INDOD", " Indeks od:"},
    {"KMR_INDDO", "LEFT(FIELD->SWW,LEN(KMR_INDDO))<=KMR_INDDO", " Indeks do:"},
    {"KMR_DATA", "FIELD->DATAREZ=KMR_DATA", " Data rez.:"},
    {"KMR_TERMIN", "FIELD->REZDO<=KMR_TERMIN", " Termin do:"},
    {"KMR_KLIENT", "TRIM(FIELD->KLIENT)==KMR_KLIENT", " Klient="},
};

// A date counts as filled when it is not empty, other values when something remains after
// trimming; an unfilled limit adds no condition.
bool filled(const Value& v) {
  if (v.isDate()) return !v.date().empty();
  return !trimmed(v.strOr("")).empty();
}

// The form; false after Esc.
bool askLimits(std::vector<Value>& values) {
  // Also false without a console, so the caller treats that like a cancelled form. Each field
  // edits its element of values in place, so the vector must not change size while the form
  // exists. Prompts, pictures and kLimits are matched to values by position and have to stay in
  // the same order.
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const char* prompts[] = {"Magazyn   od ", "          do ", "Indeks    od ", "          do ", "Data rezerwacji ",
                           "      Termin do ", "Klient          "};
  const std::string index = textValue("MKCPICIND");
  const std::string pictures[] = {"", "", index, index, "", "", "@!"};
  // Owns the fields; the plain pointers passed to formDialog are valid only while this vector
  // lives.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  for (std::size_t i = 0; i < values.size(); ++i) {
    owned.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        static_cast<int>(i), 0, console::bindTo(values[i]), kLimits[i].variable, pictures[i])));
    owned.back()->prompt = polish(prompts[i]);
  }
  for (std::size_t i : {0u, 1u}) owned[i]->get->setValid(warehouseLimitAccepted);
  startAsLower(*owned[3]->get, values[2]);
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned) fields.push_back(f.get());
  return screen::formDialog(*console, "", fields, {}) != 0;
}

// The form's defaults from the register's source.
std::vector<Value> defaults() {
  // Lower and upper limits start equal, so an unchanged form opened from source "M" covers one
  // warehouse and one index. Source "L" leaves both blank and fills in the customer instead. The
  // two dates start empty and so restrict nothing.
  const std::string blankWarehouse(static_cast<std::size_t>(intValue("DL_MG", 3)), ' ');
  const std::string blankIndex(static_cast<std::size_t>(intValue("DL_S", 20)), ' ');
  const std::string source = textValue("SKAD");
  const std::string warehouse = source == "M" ? textValue("R_MAGAZYN") : blankWarehouse;
  const std::string index = source == "L" ? blankIndex : padded(textValue("R_SWW"), blankIndex.size());
  const std::string customer = source == "L" ? textValue("R_KLIENT") : std::string(15, ' ');
  return {Value(warehouse), Value(warehouse), Value(index), Value(index), Value(xbase::Date()),
          Value(xbase::Date()), Value(padded(customer, 15))};
}

// The filter of the filled limits over the register's table, its
// description, and the total of what passes.
void applyLimits(const std::vector<Value>& values) {
  std::string condition, description;
  for (std::size_t i = 0; i < values.size(); ++i) {
    Value held = values[i];
    // Cutting the padding matters for the index limits, whose conditions compare only LEN(limit)
    // characters. "AB" in a 20-character field is cut to length 2, so an upper limit of "AB" still
    // admits "ABC1", since its first two characters equal the limit.
    if (!values[i].isDate()) held = Value(i < 2 ? alignedWarehouseCode(values[i].strOr("")) : cut(values[i]));
    // Set even for an unfilled limit, so no value from an earlier run remains in the variable.
    setValue(kLimits[i].variable, held);
    if (!filled(values[i])) continue;
    condition += (condition.empty() ? "" : ".AND.") + std::string(kLimits[i].condition);
    description += kLimits[i].description + (held.isDate() ? xbase::shownDate(held.date()) : std::string(held.strOr("")));
  }
  ReservationReport& r = report();
  r.description = description;
  r.total = 0;
  table::Table* t = reservations();
  if (t == nullptr) return;
  // With no limit filled the condition is empty, the same text liftReservationFilter uses to
  // remove a filter. The filter has to be set before the loop below, which adds up every record it
  // visits.
  t->setFilter(condition);
  const std::uint32_t recno = t->recno();
  const catalogue::RecordMap<Reservation> map(t->layout());
  for (t->first(); !t->eof(); t->next()) r.total += map.read(*t).quantity;
  t->goTo(recno);
  t->first();
}

// STAWKMR.
void startReport() {
  // After Esc only the cancel variable is set; the filter, total and suffix are left untouched.
  std::vector<Value> values = defaults();
  if (!askLimits(values)) {
    setValue(output::report_variable::kCancel, Value("R"));
    return;
  }
  applyLimits(values);
  setValue(output::report_variable::kSuffix, Value("KMR"));
}

// At the end of the table, or with no table open, gives an empty Reservation instead of reading a
// record.
Reservation current() {
  table::Table* t = reservations();
  if (t == nullptr || t->eof()) return {};
  return catalogue::RecordMap<Reservation>(t->layout()).read(*t);
}

// Gives an empty name when the table cannot be opened, has no NAZWA field or lacks the index, so
// the line is still written.
std::string productName(const std::string& index) {
  catalogue::TableUse products(kProductsTable, "");
  if (!products) return {};
  // Declared after products and therefore destroyed before it, while the table is still in use.
  const table::SavedAreaState kept(xbase::context().extension<table::WorkAreas>());
  products->setOrder(1);
  const int name = products->layout().find("NAZWA");
  return name >= 0 && products->seek(Value(index), false, false) ? std::string(products->field(name).strOr("")) : "";
}

// The widths must match the titles in printedHeader: with a three-character warehouse code the
// quantity starts after 97 characters in both.
std::string printedLine(const Reservation& r) {
  return padded(r.index, 20) + " " + padded(productName(r.index), 30) + " " + padded(r.entryUnit, 4) + " " +
         r.warehouse + " " + padded(r.customer, 15) + " " + padded(r.remarks, 20) + quantity(r.quantity) + " " +
         xbase::shownDate(r.date) + " " + xbase::shownDate(r.term) + " " + r.user;
}

Value printedHeader(Args&) {
  const std::string source = textValue("SKAD");
  const char* kind = source == "P" ? "Kartoteka Produktów" : source == "M" ? "Kartoteka Magazynowa" : "Klienci";
  output::writeStandardHeader(kPrintWidth, {polish(kind), "Specyfikacje rezerwacji", report().description});
  // The seven blanks and the five letters of "Ilość" span the 12 characters of a quantity.
  output::writeLines({padded("Indeks", 20) + padded(" Nazwa", 31) + polish(" J.m.") + " Mag" +
                          padded(" Klient          ", 17) + padded("Uwagi", 20) + std::string(7, ' ') +
                          polish("Ilość") + " " + padded("Data rez.", xbase::blankDate().size() + 1) +
                          padded("Termin", xbase::blankDate().size()) + " Os.",
                      std::string(kPrintWidth, '-')});
  return Value();
}

Value printedRow(Args&) {
  // The end of the table is tested before checkPage, so no room on the page is asked for without a
  // record to print.
  if (reservations() != nullptr && !reservations()->eof() && output::checkPage(1))
    output::writeLines({printedLine(current())});
  return Value();
}

Value screenHeader(Args&) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return Value();
  const console::Attr attr = console->colors().standard;
  console->screen().write(3, 10, "R E Z E R W A C J E  -  Z E S T A W I E N I A", attr);
  console->screen().write(3, 60, "Razem: " + quantity(report().total), attr);
  // The titles go on the row just above APOCZ, which is row 4 when APOCZ defaults to 5.
  const int row = output::ReportVariables::number("APOCZ", 5) - 1;
  console->screen().write(row, 1,
                          padded("Mag Indeks               " + polish(" Klient          ") + "Nazwa", 78), attr);
  return Value();
}

Value screenRow(Args& a) {
  console::Console* console = console::currentConsole();
  if (console == nullptr || reservations() == nullptr || reservations()->eof()) return Value();
  const Reservation r = current();
  const std::string line = r.warehouse + " " + padded(r.index, 20) + " " + padded(r.customer, 15) + " " +
                           padded(productName(r.index), 20) + quantity(r.quantity);
  // The caller passes the screen row as the first argument. Padding to 78 overwrites what a longer
  // earlier line left there.
  console->screen().write(static_cast<int>(a[0].numOr(0)), 1, padded(line, 78), console->colors().standard);
  return Value();
}

}  // namespace

// Prints the sum applyLimits made over the whole filtered table, not a sum of the lines printed,
// so it is meaningful only after startReport has accepted limits.
void printReservationTotal() { output::writeLines({"Razem" + std::string(70, ' ') + quantity(report().total)}); }

void liftReservationFilter() {
  if (table::Table* t = reservations()) t->setFilter("");
}

// The names end in "KMR", the suffix startReport stores for the driver; change them together.
void registerReservationReportFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("STAWKMR", [](Args&) {
    startReport();
    return Value();
  }, Reach::Program);
  table.add("WNAGKMR", printedHeader, Reach::Program);
  table.add("WLINKMR", printedRow, Reach::Program);
  table.add("ENAGKMR", screenHeader, Reach::Program);
  table.add("ELINKMR", screenRow, Reach::Program);
}

}  // namespace gm::cards
