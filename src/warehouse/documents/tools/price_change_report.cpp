/*
 * Lists the logged level prices that were proposed but not written, in print or in a screen
 * preview. priceChangeReport checks the user's right, opens the log, asks for confirmation and
 * selects the log's area before handing over to the output chooser. The layout hooks take their
 * entry from the current record of the current area, so the log must still be selected when they
 * run; none of them moves the record. Headings and lines read the same width settings, which keeps
 * the columns under their titles.
 */
#include "warehouse/documents/tools/price_change_report.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/output_chooser.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date_helpers.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using xbase::Args;
using xbase::Value;

// Exclusive, made when missing, without questions or messages.
constexpr const char* kOpenMode = "PXAE";
constexpr int kDateWidth = 10;

int indexWidth() { return static_cast<int>(numberValue("DL_S", 15)); }
int priceWidth() { return static_cast<int>(numberValue("DL_C", 12)); }

// Pads on the left; a longer text keeps its last characters, so "Nowa cena" in width 4 gives
// "cena". The width must not be negative, because the cast would turn it into a huge count.
std::string rightAligned(const std::string& text, int width) {
  const std::size_t w = static_cast<std::size_t>(width);
  return text.size() >= w ? text.substr(text.size() - w) : std::string(w - text.size(), ' ') + text;
}

std::string headings() {
  return padded("Sww", static_cast<std::size_t>(indexWidth())) + " " + padded("Rodz.ceny", 10) + " " +
         rightAligned("Cena z KC", priceWidth()) + " " + rightAligned("Nowa cena", priceWidth()) + " " +
         padded("Data", kDateWidth);
}

// None when no table is selected or the record pointer is past the last entry; the hooks then
// write no line.
std::optional<cards::PriceChangeEntry> currentEntry() {
  table::Table* log = xbase::context().extension<table::WorkAreas>().currentTable();
  if (log == nullptr || log->eof()) return std::nullopt;
  return catalogue::RecordMap<cards::PriceChangeEntry>(log->layout()).read(*log);
}

Value printedHeader(Args&) {
  // Two price columns, 10 for the level name, the date and the four blanks between the five
  // columns: 15 + 2 x 12 + 10 + 10 + 4 = 63 with the default widths. A column added to the line
  // must be added here and in headings() too.
  const int width = indexWidth() + priceWidth() * 2 + 10 + kDateWidth + 4;
  output::writeStandardHeader(width, {"Raport o zmianie cen", polish("w Kartotece Produktów"), ""});
  output::writeLines({headings(), std::string(static_cast<std::size_t>(width), '-')});
  return Value();
}

Value printedLine(Args&) {
  const auto entry = currentEntry();
  // The page check comes second, so it is not made when there is no entry to print.
  if (!entry || !output::checkPage()) return Value();
  output::writeLines({priceChangeLine(*entry, indexWidth(), priceWidth())});
  return Value();
}

// The preview's box (rows 3 to 23) with the column headings over its
// first row of entries.
Value previewHeader(Args&) {
  if (console::Console* console = console::currentConsole()) {
    console->screen().box(console::Rect{3, 0, 23, console::Screen::kCols - 1}, console::kSingleFrame,
                          console->colors().standard);
    // With APOCZ at 5 the headings stand on row 4, just under the frame's top edge; starting at
    // column 1 and two columns short of the screen, they leave the frame's sides intact.
    console->screen().write(output::ReportVariables::number("APOCZ", 5) - 1, 1,
                            padded(headings(), console::Screen::kCols - 2), console->colors().standard);
  }
  return Value();
}

Value previewLine(Args& a) {
  console::Console* console = console::currentConsole();
  const auto entry = currentEntry();
  if (console == nullptr || !entry) return Value();
  // The first argument is the screen row to write on; a value that is not a number counts as row
  // 0.
  console->screen().write(static_cast<int>(a[0].numOr(0)), 1,
                          padded(priceChangeLine(*entry, indexWidth(), priceWidth()), console::Screen::kCols - 2),
                          console->colors().standard);
  return Value();
}

// The log closed when the report ends, whoever opened it.
struct LogClosed {
  ~LogClosed() { catalogue::closeTable(cards::kPriceChangeLogArea); }
};

}  // namespace

std::string priceChangeLine(const cards::PriceChangeEntry& entry, int indexWidth, int priceWidth) {
  const std::string picture = textValue("MEMGR1N");
  const auto price = [&](double value) {
    // The picture's own padding is trimmed before aligning, so the column's width comes from the
    // parameter alone; a value the picture cannot format leaves the column blank.
    return rightAligned(catalogue::trimmed(xbase::transform(Value(value), picture).value_or("")), priceWidth);
  };
  return padded(entry.index, static_cast<std::size_t>(indexWidth)) + " " + padded(entry.levelName, 10) + " " +
         price(entry.stored) + " " + price(entry.proposed) + " " +
         padded(entry.day.empty() ? std::string() : xbase::dateText(Value(entry.day), "dd.mm.yyyy"), kDateWidth);
}

void priceChangeReport() {
  if (cards::pricesHidden()) {
    catalogue::ask(polish("Brak uprawnień"), {});
    return;
  }
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const table::AreaSelection kept(areas, areas.current());
  if (!cards::openPriceChangeLog(indexWidth(), kOpenMode)) return;
  // Declared after the area selection and therefore destroyed before it: the log is closed first
  // on every return below. A failed opening returns above, with nothing to close.
  const LogClosed closed;
  if (catalogue::ask(polish("Czy drukować raport?"), {"TAK", "NIE"}) != 1) return;
  // Selected after the question, immediately before the log is read, because the hooks work on
  // whatever area is current.
  areas.select(cards::kPriceChangeLogArea);
  table::Table* log = areas.currentTable();
  log->first();
  if (log->eof()) {
    catalogue::ask("Brak danych do wydruku", {});
    return;
  }
  output::ChooserRequest request;
  request.report.name = "RAPORT";
  // The hooks' registered names end in this suffix; change both together.
  request.report.suffix = "RZC";
  output::chooseOutput(request);
}

void registerPriceChangeReport(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("RAPZMC", [](Args&) {
    priceChangeReport();
    return Value();
  }, Reach::Program);
  table.add("WNAGRZC", printedHeader, Reach::Program);
  table.add("WLINRZC", printedLine, Reach::Program);
  table.add("ENAGRZC", previewHeader, Reach::Program);
  table.add("ELINRZC", previewLine, Reach::Program);
}

}  // namespace gm::documents
