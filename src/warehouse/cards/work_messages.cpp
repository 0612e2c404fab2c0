/*
 * Shows the progress lines of a bulk run in a scrolling screen area and keeps them in a work
 * table, from which they are listed and printed afterwards. A line goes through add() to both
 * places. showList() browses the table and its W key calls print(), which stores the converted
 * titles in the context and starts the report; the layout hooks then read those titles and the
 * current record of the selected work area. xBase callers share one table a session, held between
 * PRZYDRUK and ZAMDRUK.
 */
#include "warehouse/cards/work_messages.h"

#include <memory>
#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/report_driver.h"
#include "library/output/page_header.h"
#include "library/output/report_state.h"
#include "library/screen/colour_roles.h"
#include "library/screen/table_list.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::cards {
namespace {

constexpr int kWorkArea = 502;
constexpr int kFirstRow = 5;
constexpr int kLastRow = 22;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

constexpr int kPrintWidth = 79;
// Ends the names of the four layout functions registered below; a change here needs the same
// change there.
constexpr const char* kPrintSuffix = "WYDB";

// The table PRZYDRUK opened for the xBase callers.
struct SessionMessages {
  explicit SessionMessages(xbase::Context&) {}
  std::unique_ptr<WorkMessages> open;
};

// The titles of the list being printed, read by its layout hooks (PL852).
struct PrintedTitles {
  explicit PrintedTitles(xbase::Context&) {}
  std::string pageTitle, title, heading;
};

PrintedTitles& printedTitles() { return xbase::context().extension<PrintedTitles>(); }

std::string currentLine() {
  // The hooks take the text from whatever work area is current, so they rely on WorkTable::print()
  // selecting the message table first; field 0 is its one field, TEKST. No table or the end of the
  // table gives an empty line.
  table::Table* t = areas().currentTable();
  return t == nullptr || t->eof() ? std::string() : catalogue::rightTrimmed(t->field(0).strOr(""));
}

xbase::Value printedHeader(xbase::Args&) {
  const PrintedTitles& titles = printedTitles();
  output::writeStandardHeader(kPrintWidth, {titles.pageTitle, titles.title, ""});
  output::writeLines({titles.heading, std::string(kPrintWidth, '-')});
  return xbase::Value();
}

xbase::Value printedLine(xbase::Args&) {
  if (output::checkPage(1)) output::writeLines({currentLine()});
  return xbase::Value();
}

xbase::Value previewHeader(xbase::Args&) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return xbase::Value();
  // The heading takes the row above APOCZ: with the default of 5, row 4.
  const int row = output::ReportVariables::number("APOCZ", 5) - 1;
  console->screen().write(row, 0, catalogue::padded(printedTitles().heading, 79), console->colors().standard);
  return xbase::Value();
}

xbase::Value previewLine(xbase::Args& a) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return xbase::Value();
  console->screen().write(static_cast<int>(a[0].numOr(0)), 0, catalogue::padded(currentLine(), 79),
                          console->colors().standard);
  return xbase::Value();
}


}  // namespace

WorkMessages::WorkMessages() : table_(kWorkArea, "ROB", "ROBTEKST.DBF", {catalogue::charField("TEKST", 78)}) {
  if (!table_.valid()) catalogue::ask(catalogue::polish("Nie otwarto pomocniczego zbioru komunikatów"), {});
}

bool WorkMessages::add(std::string_view text) {
  console::Console* console = console::currentConsole();
  if (console != nullptr) {
    console::Screen& screen = console->screen();
    const console::Attr attr = screen::roleAttr(screen::role::Normal);
    // row_ is the next free row. The first 18 lines fill rows 5 to 22; the 19th finds row_ at 23,
    // moves the area up by one and takes row 22 again.
    if (row_ > kLastRow) {
      screen.scroll(console::Rect{kFirstRow, 1, kLastRow, 78}, 1, attr);
      row_ = kLastRow;
    }
    // The row is blanked first, since a shorter text would leave the end of the older one showing.
    screen.fill(console::Rect{row_, 1, row_, 78}, ' ', attr);
    screen.write(row_, 1, text, attr);
    ++row_;
  }
  // Without a console the line is still kept in the table, and without the table it is still
  // shown.
  if (valid()) {
    table::Table& t = table_.table();
    t.appendBlank();
    t.setField(0, xbase::Value(catalogue::padded(text, 78)));
    t.flush();
  }
  // With no console nothing can ask for a stop, so the run goes on.
  return console == nullptr || console->keyboard().lastKey() != console::key::Esc;
}

void WorkMessages::showList(console::Console& console, const MessageListTitles& titles) {
  if (!valid()) return;
  table::Table& t = table_.table();
  t.first();
  screen::TableListOptions options;
  options.rect = console::Rect{kFirstRow - 1, 0, 22, 79};
  options.columns = {{catalogue::polish(titles.heading), xbase::Value("TEKST"), "", false, 78}};
  options.titles.title = catalogue::polish(titles.title);
  options.ownKey = [this, &titles](int code) {
    if (code != 'W' && code != 'w') return false;
    print(titles);
    return true;
  };
  options.titles.footer = {std::string(1, static_cast<char>(25)) + "," + std::string(1, static_cast<char>(24)) +
                           catalogue::polish(",Home,End,PgDn,PgUp -przeglądanie  W-wydruk  Esc-koniec przeglądania")};
  screen::browseRecords(console, t, options);
}

void WorkMessages::print(const MessageListTitles& titles, const ReportDevice& device) {
  PrintedTitles& printed = printedTitles();
  printed.pageTitle = catalogue::polish(titles.pageTitle);
  printed.title = catalogue::polish(titles.title);
  printed.heading = catalogue::polish(titles.heading);
  table_.print({printed.pageTitle, kPrintSuffix, {}}, device);
}

void registerWorkMessageFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  using xbase::Value;
  table.add("PRZYDRUK", [](Args&) {
    auto& session = xbase::context().extension<SessionMessages>();
    // The old table goes first: its destructor closes the same work area and erases the same file,
    // which would take the new table away if it ran after the new one was made.
    session.open.reset();
    session.open = std::make_unique<WorkMessages>();
    return Value(session.open->valid());
  }, Reach::Program);
  table.add("KOME", [](Args& a) {
    auto& session = xbase::context().extension<SessionMessages>();
    // A line sent while no table is held is dropped, and the caller is told to go on.
    if (!session.open) return Value(true);
    return Value(session.open->add(a[0].strOr("")));
  }, Reach::Program);
  table.add("WNAGWYDB", printedHeader, Reach::Program);
  table.add("WLINWYDB", printedLine, Reach::Program);
  table.add("ENAGWYDB", previewHeader, Reach::Program);
  table.add("ELINWYDB", previewLine, Reach::Program);
  table.add("ZAMDRUK", [](Args&) {
    xbase::context().extension<SessionMessages>().open.reset();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::cards
