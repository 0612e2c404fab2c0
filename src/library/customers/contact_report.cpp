/*
 * Prints and previews notes about customers, grouped under a block for the customer they belong
 * to. A layout calls the hooks registered at the end; those that show a note read the current
 * record of the current work area into a ContactNote. The print hooks build whole lines and pass
 * them to the output module, while the preview hooks write straight to the console. The printed
 * notes share the last symbol kept in the context, so the forgetting hook has to run before a new
 * report, or a report starting with the same customer would lack its first block.
 */
#include "library/customers/contact_report.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_store.h"
#include "library/output/output_path.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/screen/kit_support.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

constexpr std::size_t kSymbolWidth = 16, kPersonWidth = 31, kDateWidth = 11, kMarkColumn = 76;
// 80 - 75 = 5 blanks, so a full text line of 75 ends exactly at the right edge of the report.
constexpr std::size_t kTextIndent = kContactReportWidth - kContactTextWidth;

// The symbol of the customer whose block was printed last, for the run of
// one report.
struct ContactReportRun {
  explicit ContactReportRun(xbase::Context&) {}
  // No value differs from an empty symbol: after a reset even a note with a blank symbol counts as
  // a change of customer and gets its block.
  std::optional<std::string> lastSymbol;
};

ContactReportRun& reportRun() { return xbase::context().extension<ContactReportRun>(); }

table::Table* currentTable() { return xbase::context().extension<table::WorkAreas>().currentTable(); }

// A field the table's layout lacks reads as empty text, so the same code can serve tables with
// different fields.
std::string text(table::Table& t, std::string_view name) {
  const int index = t.layout().find(name);
  return index < 0 ? std::string() : trimmed(t.field(index).strOr(""));
}

// The values stand in the order of ContactNote's members: symbol, date, summary, mark, person,
// text. A missing field or a value that is no date gives an empty date text.
ContactNote noteOf(table::Table& t) {
  const int date = t.layout().find("DATA");
  const Value day = date < 0 ? Value() : t.field(date);
  return {text(t, "KLIENT"),
          day.isDate() ? xbase::formatDate(day.date(), xbase::context().settings.dateFormat) : std::string(),
          text(t, "SKROT"),
          text(t, "SYMB"),
          text(t, "NAZWISKO"),
          text(t, "TRESC")};
}

// The customer of the symbol from the customer table, when there.
std::optional<Customer> customerOf(const std::string& symbol) {
  table::Table* customers = catalogue::openedTable(kCustomersTable);
  if (customers == nullptr || symbol.empty()) return std::nullopt;
  // The guards stand before setOrder and seek because both would otherwise leave the table on
  // another order and record for its other users.
  const screen::OrderGuard order(*customers);
  const screen::RecordGuard record(*customers);
  customers->setOrder(order::Symbol);
  if (!customers->seek(Value(symbol), false, false)) return std::nullopt;
  return customerMap(*customers).read(*customers);
}

// Blank parts are left out together with their separator: "A", "" and "B" with ", " give "A, B".
std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator) {
  std::string result;
  for (const std::string_view part : parts) {
    const std::string piece = trimmed(part);
    if (piece.empty()) continue;
    if (!result.empty()) result += separator;
    result += piece;
  }
  return result;
}

// The text cut into lines of at most `width`, at its own line breaks too.
std::vector<std::string> wrapped(const std::string& whole, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The bound includes the size, so an empty text and a text ending in a break yield one more
  // blank line; the loop at the end drops trailing blank lines, and an empty text thus returns no
  // lines at all. Blank lines in the middle stay.
  while (start <= whole.size()) {
    std::size_t end = whole.find_first_of("\r\n", start);
    if (end == std::string::npos) end = whole.size();
    std::string line = whole.substr(start, end - start);
    // The body runs at least once, so an empty line is kept. Cuts fall by count, not at words: 160
    // characters at width 75 give 75, 75 and 10. The width must be above zero, or the line would
    // never get shorter.
    do {
      lines.push_back(line.substr(0, width));
      line.erase(0, std::min(width, line.size()));
    } while (!line.empty());
    // A CR LF pair is one break: in "ab\r\ncd" the end moves from 2 to 3 and the next line starts
    // at 4.
    if (end < whole.size() && whole[end] == '\r' && end + 1 < whole.size() && whole[end + 1] == '\n') ++end;
    start = end + 1;
  }
  while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
  return lines;
}

// Compares the address, not a name or alias: the current table must be the very object opened as
// the conversations.
bool conversations(const table::Table& t) { return &t == catalogue::openedTable(kConversationsTable); }

Value forgetCustomer(Args&) {
  reportRun().lastSymbol.reset();
  return Value();
}

Value printedHeader(bool wholeText) {
  const table::Table* notes = currentTable();
  const std::string title = (notes != nullptr && conversations(*notes) ? "ROZMOWY " : "KONTAKTY ") + polish("KLIENTÓW");
  output::writeStandardHeader(kContactReportWidth, {title, polish(wholeText ? "PEŁNA TREŚĆ" : "SKRÓT TREŚCI"), ""});
  // The headings use the same widths as contactCustomerBlock and contactNoteLines; a width changed
  // in one place only would shift the columns against their headings.
  std::vector<std::string> headings = {padded("Klient", kSymbolWidth) + "Nazwa", "Adres",
                                       padded("Nazwisko", kPersonWidth) + "Telefon",
                                       padded(padded("Data", kDateWidth) + polish("Treść skrócona"), kMarkColumn) + "Smb"};
  if (wholeText) headings.push_back(std::string(kTextIndent, ' ') + polish("TREŚĆ"));
  output::writeLines(headings);
  return Value();
}

Value printedNote(bool wholeText) {
  table::Table* notes = currentTable();
  if (notes == nullptr || notes->eof()) return Value();
  const ContactNote note = noteOf(*notes);
  std::vector<std::string> lines;
  ContactReportRun& run = reportRun();
  // The customer is looked up just when the symbol changes. Further notes of the same customer
  // print without a block.
  if (run.lastSymbol != note.symbol) lines = contactCustomerBlock(note, customerOf(note.symbol));
  for (std::string& line : contactNoteLines(note, wholeText)) lines.push_back(std::move(line));
  // The block and its note are checked as one piece: a new customer with the summary alone needs 4
  // + 1 = 5 lines. The symbol is remembered after the check, so a refused note leaves the run as
  // it was.
  if (!output::checkPage(static_cast<int>(lines.size()))) return Value();
  run.lastSymbol = note.symbol;
  output::writeLines(lines);
  return Value();
}

Value previewHeader(bool wholeText) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return Value();
  // The heading goes one row above the row held in APOCZ: 5 puts it on row 4.
  const int row = output::ReportVariables::number("APOCZ", 5) - 1;
  const std::string heading = padded(padded("Klient", kSymbolWidth) + padded("Data", kDateWidth) +
                                         polish(wholeText ? "Opis" : "Treść"), kMarkColumn) + "Smb";
  console->screen().write(row, 0, heading, console->colors().standard);
  return Value();
}

Value previewNote(Args& a, bool wholeText) {
  console::Console* console = console::currentConsole();
  table::Table* notes = currentTable();
  if (console == nullptr || notes == nullptr || notes->eof()) return Value();
  const ContactNote note = noteOf(*notes);
  // 76 - 16 - 11 - 1 = 48 columns, which leaves one blank before the mark.
  constexpr std::size_t kShownWidth = kMarkColumn - kSymbolWidth - kDateWidth - 1;
  // Just the first wrapped line reaches the screen, so a preview row stays one row high however
  // long the text is.
  const std::vector<std::string> shown = wrapped(wholeText ? note.text : note.summary, kShownWidth);
  const std::string row = padded(padded(note.symbol, kSymbolWidth) + padded(note.date, kDateWidth) +
                                     (shown.empty() ? std::string() : shown.front()),
                                 kMarkColumn) + note.mark;
  // Padding the row overwrites what a longer row left there before.
  console->screen().write(static_cast<int>(a[0].numOr(0)), 0, padded(row, console::Screen::kCols - 1),
                          console->colors().standard);
  return Value();
}

}  // namespace

std::vector<std::string> contactCustomerBlock(const ContactNote& note, const std::optional<Customer>& customer) {
  // "?" stands for a customer not found; a customer found with a blank field prints blank. The
  // calls below still test `customer` themselves, because their argument is evaluated before this
  // runs and must not read an empty optional.
  const auto known = [&](std::string shown) { return customer ? shown : std::string("?"); };
  return {std::string(static_cast<std::size_t>(kContactReportWidth), '-'),
          padded(note.symbol, kSymbolWidth) + known(customer ? joined({customer->name1, customer->name2, customer->name3}, " ") : ""),
          known(customer ? joined({customer->street, customer->postalCode, customer->town}, ", ") : ""),
          padded(note.person, kPersonWidth) + known(customer ? trimmed(customer->phones) : "")};
}

std::vector<std::string> contactNoteLines(const ContactNote& note, bool wholeText) {
  std::vector<std::string> lines = {padded(padded(note.date, kDateWidth) + note.summary, kMarkColumn) + note.mark};
  if (!wholeText) return lines;
  for (const std::string& line : wrapped(note.text, kContactTextWidth)) lines.push_back(std::string(kTextIndent, ' ') + line);
  return lines;
}

void registerContactReports(xbase::FunctionTable& table) {
  using xbase::Reach;
  // The flag is captured by value, as the hooks run long after the loop variable is gone. Both
  // suffixes share the forgetting hook and the one remembered symbol.
  for (const bool wholeText : {false, true}) {
    const std::string suffix = wholeText ? "OPIS" : "SKROT";
    table.add("WGLO" + suffix, forgetCustomer, Reach::Program);
    table.add("WNAG" + suffix, [wholeText](Args&) { return printedHeader(wholeText); }, Reach::Program);
    table.add("WLIN" + suffix, [wholeText](Args&) { return printedNote(wholeText); }, Reach::Program);
    table.add("ENAG" + suffix, [wholeText](Args&) { return previewHeader(wholeText); }, Reach::Program);
    table.add("ELIN" + suffix, [wholeText](Args& a) { return previewNote(a, wholeText); }, Reach::Program);
  }
}

}  // namespace gm::customers
