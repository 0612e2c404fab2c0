/*
 * Supplies the layout hooks that the report driver runs once per heading and once per customer,
 * for the printout and for the screen preview. Each customer hook reads the current record of the
 * selected work area into a Customer, so whoever runs the report must have the customer table
 * selected and must move the record itself. The printed form builds its lines first and then asks
 * for room on the page, while the preview writes one row straight to the console. With no table,
 * at its end or with no console where one is needed, a hook does nothing.
 */
#include "library/customers/customer_list_report.h"

#include <array>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/output_path.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/screen/kit_support.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

// The three columns take 16 + 7 + 33 = 56 characters, which leaves 26 of the 82 for the account.
// The heading and the customer lines share these widths, so a change here keeps them in line.
constexpr int kSymbolWidth = 16, kBranchWidth = 7, kKindWidth = 33;

std::string dateText(xbase::Date date) { return xbase::formatDate(date, xbase::context().settings.dateFormat); }

// Blank parts are dropped before the separator is added, so none is doubled or left at an end:
// {"", "00-001", "Town", " "} with ", " gives "00-001, Town".
std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator) {
  std::string text;
  for (const std::string_view part : parts) {
    const std::string piece = trimmed(part);
    if (piece.empty()) continue;
    if (!text.empty()) text += separator;
    text += piece;
  }
  return text;
}

// The flag alone decides: with it unset the dates are ignored, whatever the record holds.
std::string period(bool given, xbase::Date from, xbase::Date to) {
  return given ? "TAK  Od dnia " + dateText(from) + " Do dnia " + dateText(to) : "NIE";
}

table::Table* currentTable() { return xbase::context().extension<table::WorkAreas>().currentTable(); }

// The name of a customer kind from the kind table, when it is open.
std::string kindNameOf(std::string_view kind) {
  // The table is used only if it is open already; without it, or for a blank kind, the list shows
  // the bare kind code.
  table::Table* kinds = catalogue::openedTable(kCustomerKindsTable);
  if (kinds == nullptr || trimmed(kind).empty()) return "";
  const int name = kinds->layout().find("NAZWA");
  // The kind table may be in use elsewhere, so its order and record are put back on every return
  // below.
  const screen::OrderGuard order(*kinds);
  const screen::RecordGuard record(*kinds);
  kinds->setOrder(1);
  // A missing name field or a kind with no record gives an empty name, which joined() later leaves
  // out.
  if (name < 0 || !kinds->seek(Value(std::string(kind)), false, false)) return "";
  return trimmed(kinds->field(name).strOr(""));
}

Value printedHeader(Args&) {
  output::writeStandardHeader(kCustomerListWidth, {"KLIENCI", "", ""});
  output::writeLines({padded("Symbol", kSymbolWidth) + padded(polish("Branża"), kBranchWidth) +
                  padded("Rodzaj i opis ", kKindWidth) + "Nr konta ",
              "Nazwa", polish("Ulica, kod, miasto, województwo"), padded("Telefon", 40) + ",E-mail              ,Fax",
              std::string(kCustomerListWidth, '-')});
  return Value();
}

Value printedCustomer(Args&) {
  table::Table* customers = currentTable();
  if (customers == nullptr || customers->eof()) return Value();
  const Customer customer = catalogue::RecordMap<Customer>(customers->layout()).read(*customers);
  const std::vector<std::string> lines = customerListLines(customer, kindNameOf(customer.kind));
  // Room is asked for all the customer's lines at once, before the first is written, so a page
  // break falls between customers and not inside one.
  if (!output::checkPage(static_cast<int>(lines.size()))) return Value();
  output::writeLines(lines);
  return Value();
}

Value previewHeader(Args&) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return Value();
  // The heading goes one row above the first data row: a start row of 5 puts it on row 4.
  const int row = output::ReportVariables::number("APOCZ", 5) - 1;
  console->screen().write(row, 0, padded("Symbol", kSymbolWidth) + "Adres", console->colors().standard);
  return Value();
}

Value previewCustomer(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* customers = currentTable();
  if (console == nullptr || customers == nullptr || customers->eof()) return Value();
  const Customer customer = catalogue::RecordMap<Customer>(customers->layout()).read(*customers);
  const std::string text = padded(trimmed(customer.symbol), kSymbolWidth) +
                           joined({customer.postalCode, customer.town, customer.street}, " ");
  // The driver passes the screen row as the first argument. Padding to the screen width less one
  // overwrites what an earlier, longer customer left on that row.
  console->screen().write(static_cast<int>(a[0].numOr(0)), 0, padded(text, console::Screen::kCols - 1),
                          console->colors().standard);
  return Value();
}

}  // namespace

// Works on the record's values alone, with no table or page. In the contact line the telephones
// fill columns 0 to 39, a comma stands at 40, the e-mail starts at 41, the second comma is at 61
// and the fax starts at 62, as in the heading.
std::vector<std::string> customerListLines(const Customer& c, const std::string& kindName) {
  return {
      padded(trimmed(c.symbol), kSymbolWidth) + padded(trimmed(c.branch), kBranchWidth) +
          padded(joined({c.kind, kindName}, " "), kKindWidth) + trimmed(c.account),
      joined({c.name1, c.name2, c.name3}, " "),
      joined({c.street, c.postalCode, c.town, c.voivodeship}, ", "),
      padded(trimmed(c.phones), 40) + "," + padded(trimmed(c.email), 20) + "," + trimmed(c.fax),
      polish("Oświadczenie odbiorcy  : ") + period(c.declaration, c.declarationFrom, c.declarationTo),
      polish("     Odliczenie PFRON  : ") + period(c.pfron, c.pfronFrom, c.pfronTo),
      polish("Zakład Pracy Chronionej: ") + (c.sheltered ? "TAK" : "NIE"),
      std::string(kCustomerListWidth, '-'),
  };
}

void registerCustomerListReport(xbase::FunctionTable& table) {
  using xbase::Reach;
  // The names are what the report layout looks up, so they must stay exactly as the layout calls
  // them.
  table.add("WNAGKL", printedHeader, Reach::Program);
  table.add("WLINKL", printedCustomer, Reach::Program);
  table.add("ENAGKL", previewHeader, Reach::Program);
  table.add("ELINKL", previewCustomer, Reach::Program);
}

}  // namespace gm::customers
