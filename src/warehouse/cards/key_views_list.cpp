/*
 * Holds what the key views share: a list browser, and helpers for document sets, the user's
 * warehouses, currencies and units. The browser fills a work table with bare row numbers and asks
 * the caller's ViewList for the text of a row whenever it is needed. A caller opens the table with
 * openViewWorkTable, passes it to browseViewList and gets back a zero-based row. Several helpers
 * call program functions by name and have a fallback for when these do not exist.
 */
#include "warehouse/cards/key_views_list.h"

#include <algorithm>
#include <span>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "library/output/report_driver.h"
#include "library/screen/colour_roles.h"
#include "library/screen/screen_state.h"
#include "library/screen/table_list.h"
#include "library/session/session_user.h"
#include "platform/codepage/pl852.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/native_block.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/key_views.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/unit_picker.h"
#include "warehouse/cards/warehouse_month.h"

namespace gm::cards {
namespace {

using xbase::Value;

// Shared by openViewWorkTable and listedRow, which finds the open list through this number alone.
constexpr int kWorkArea = 502;

std::optional<std::size_t> rowOf(table::Table& work) {
  if (work.eof()) return std::nullopt;
  const double number = fieldNumber(work, "NR");
  // NR counts from 1 and rows from 0, so NR 3 gives row 2. A number below 1 gives no row, which
  // keeps the subtraction from wrapping around.
  return number >= 1 ? std::optional(static_cast<std::size_t>(number) - 1) : std::nullopt;
}

std::string searchedText(std::string_view text) {
  // Leading blanks are dropped and letters raised by the code page 852 rules; trailing blanks
  // stay, so a typed "ab " does not match "ABC".
  const std::size_t start = text.find_first_not_of(' ');
  std::string upper(start == std::string_view::npos ? std::string_view() : text.substr(start));
  for (char& c : upper) c = codepage::toUpper(c);
  return upper;
}

// The first row whose text begins with the typed text, made current.
bool findRow(table::Table& work, std::size_t rows, const ViewList& list, const std::string& typed) {
  const std::string sought = searchedText(typed);
  for (std::size_t row = 0; row < rows; ++row)
    if (searchedText(list.line(row)).starts_with(sought)) {
      // Record numbers equal row + 1 because browseViewList empties the table and appends the rows
      // in order. An empty search text matches the first row, and a failed search leaves the
      // current record alone.
      work.goTo(static_cast<std::uint32_t>(row + 1));
      return true;
    }
  return false;
}

// The frame's bottom line under the list, in its own line character, with
// the row's texts on it.
void paintFrame(console::Console& console, const console::Rect& inside, const std::vector<FrameText>& texts) {
  console::Screen& screen = console.screen();
  // The line character is read from the screen, so the repainted border keeps the style of the
  // frame already drawn. A text that starts beyond the width is left out.
  std::string line(static_cast<std::size_t>(inside.width()), static_cast<char>(screen.at(inside.bottom + 1, inside.left).ch));
  for (const FrameText& t : texts)
    if (t.column < line.size()) line.replace(t.column, std::min(t.text.size(), line.size() - t.column), t.text);
  screen.write(inside.bottom + 1, inside.left, line, screen::roleAttr(screen::role::Message));
}

}  // namespace

DocumentSetTables documentSetTables(char set) {
  // Any letter other than 'A' and 'D' gives the approved set. The second number of each pair is
  // the positions table, the same numbers index_rename.cpp uses.
  if (set == 'A') return {81, 82};
  if (set == 'D') return {78, 79};
  return {76, 77};
}

std::string documentKeyOf(table::Table& record) {
  std::string key;
  // The parts are joined in this fixed order with nothing between them, so changing the order
  // changes every key built here.
  for (const char* field : {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "NRDOK", "WYR1", "MAG1"}) key += fieldText(record, field);
  return key;
}

std::string usersWarehouseCondition() {
  if (xbase::functions().find("DAJFIKM") == nullptr) return {};
  return catalogue::trimmed(xbase::functions().call("DAJFIKM", xbase::ValueList{}).strOr(""));
}

bool inUsersWarehouses(const std::string& warehouse) {
  // An empty condition means the user is not limited to certain warehouses. When there is a
  // condition but GMKMDOST does not exist, the answer is false.
  return usersWarehouseCondition().empty() || programFunctionTrue("GMKMDOST", {Value(warehouse)});
}

std::string kindSymbolOf(const std::string& kind) {
  if (xbase::functions().find("KONWER_DK") == nullptr) return kind;
  const std::string symbol(xbase::functions().call("KONWER_DK", {Value(kind)}).strOr(""));
  return catalogue::trimmed(symbol).empty() ? kind : symbol;
}

double inBaseCurrency(double amount, xbase::Date date) {
  const xbase::FunctionTable& functions = xbase::functions();
  if (functions.find("WALDOKUMENTU") == nullptr || functions.find("WALPOLICZ") == nullptr) return amount;
  const std::string from = catalogue::trimmed(functions.call("WALDOKUMENTU", {Value(date)}).strOr(""));
  const std::string to = catalogue::trimmed(textValue("MKCWAL0"));
  if (from.empty() || to.empty() || from == to) return amount;
  // WALPOLICZ leaves the converted amount in the fourth argument, so the list needs a name to be
  // read after the call. If the call does not answer true, the amount comes back unconverted.
  xbase::ValueList args{Value(from), Value(amount), Value(to), Value(0.0), Value(xbase::today())};
  return functions.call("WALPOLICZ", std::span<Value>(args)).logicalOr(false) ? args[3].numOr(amount) : amount;
}

std::optional<xbase::Date> postingMonthDay(std::string_view month) {
  const std::optional<WarehouseMonth> read = readWarehouseMonth(month);
  if (!read || read->month == 0) return std::nullopt;
  // A month above 12 is taken as December, and day 28 exists in every month: month 13 of 2020
  // gives 28 December 2020.
  return xbase::Date::fromYmd(read->year, std::min(read->month, 12), 28);
}

bool openViewWorkTable(std::optional<WorkTable>& holder) {
  // The file name carries the user's number, for example ROB7.DBF for user 7, so users with
  // different numbers do not share a work file.
  const std::string file = "ROB" + catalogue::trimmed(session::UserSession::current().user.number) + ".DBF";
  holder.emplace(kWorkArea, "ROB", file, std::vector<catalogue::FieldPattern>{catalogue::numField("NR", 8, 0)});
  if (holder->valid()) return true;
  // Emptied on failure so that a caller is not left holding a table that did not open.
  holder.reset();
  catalogue::ask(catalogue::polish("Nie można skasować zbioru roboczego;Prawdopodobnie zbiór używany z innego stanowiska"),
                 {});
  return false;
}

std::string viewHelpLine(std::string_view ending) {
  return std::string{static_cast<char>(24), static_cast<char>(25)} +
         catalogue::polish(std::string(", Home, End, PgUp ,PgDn-przeglądanie") + std::string(ending));
}

std::optional<std::size_t> browseViewList(WorkTable& work, std::size_t rows, const ViewList& list) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  if (!list.helpLine.empty()) {
    const int row = screen::screenState().menuRow;
    console->screen().fill(console::Rect{row, 0, row, console::Screen::kCols - 1}, ' ', screen::roleAttr(screen::role::Normal));
    console->screen().write(row, 0, list.helpLine, screen::roleAttr(screen::role::Normal));
  }
  table::Table& t = work.table();
  // Whatever an earlier list left in the table is cleared, so record numbers start at 1 again and
  // match the rows.
  t.zap();
  const int number = t.layout().find("NR");
  for (std::size_t i = 0; i < rows; ++i) {
    t.appendBlank();
    t.setField(number, Value(static_cast<double>(i + 1)));
  }
  t.flush();
  t.first();
  screen::TableListOptions options;
  options.titles.title = list.title;
  options.titles.footer = list.footer;
  if (list.onTab) options.leaveKeys = {console::key::Tab};
  options.search.column = 1;
  // These callbacks hold references to the table, the list and the row count, which is sound
  // because the browsing ends before this function returns.
  options.find = [&t, rows, &list](const std::string& typed) { return findRow(t, rows, list, typed); };
  if (list.frame) options.onPaint = [console, &t, &list](const console::Rect& inside) {
    const std::optional<std::size_t> row = rowOf(t);
    paintFrame(*console, inside, row ? list.frame(*row) : std::vector<FrameText>{});
  };
  options.columns = {{list.heading, Value(xbase::nativeBlock([&t, &list](std::span<Value>) {
                        const std::optional<std::size_t> row = rowOf(t);
                        return Value(row ? list.line(*row) : std::string());
                      })),
                      "", false, 78}};
  options.ownKey = [&work, &list](int code) {
    // Answering false hands every key but F9 back to the list.
    if (code != console::key::f(9)) return false;
    work.print({list.reportName, list.reportSuffix, {}});
    return true;
  };
  // A result of 0 means the list was left without a choice. Tab then calls onTab and the list
  // opens again with the new footer; any other key ends with no row. The work table is not
  // refilled on Tab, so onTab may reorder the caller's rows but must keep their number.
  while (screen::browseRecords(*console, t, options) == 0) {
    if (!list.onTab || console->keyboard().lastKey() != console::key::Tab) return std::nullopt;
    options.titles.footer = list.onTab();
  }
  // With no rows the table stands at its end, and the answer is none even if the list reports a
  // choice.
  return rowOf(t);
}

bool unitsInUse() { return switchOn("MKC_JM"); }

bool chooseViewUnit(ViewUnit& unit) {
  const std::optional<ProductUnit> chosen = chooseProductUnit(unit.index);
  // A cancelled choice leaves the caller's unit as it was.
  if (!chosen) return false;
  unit.name = catalogue::trimmed(chosen->unit);
  // A factor of zero is replaced by 1, so later arithmetic with it neither divides by zero nor
  // wipes out a quantity.
  unit.factor = chosen->factor != 0 ? chosen->factor : 1;
  // The session value is updated where it already exists and is not created here.
  if (sessionValue("R_PRZEL_JM") != nullptr) setValue("R_PRZEL_JM", Value(unit.factor));
  return true;
}

std::string unitFooter(const ViewUnit& unit) { return "jedn.miary: " + unit.name; }

std::string baseCurrencyName() { return currencies::currencyFullName(catalogue::trimmed(textValue("MKCWAL0"))); }

std::optional<std::size_t> listedRow() {
  // Reaches the table through its work area, so code running during the browsing can ask for the
  // current row without holding the WorkTable. The answer is none when no list is open.
  table::Table* work = xbase::context().extension<table::WorkAreas>().table(kWorkArea);
  return work == nullptr ? std::nullopt : rowOf(*work);
}

}  // namespace gm::cards
