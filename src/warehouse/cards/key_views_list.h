// The list of a function-key view: rows kept by the view, shown through a
// work table of the session's own name (one record per row, in order) with
// a title, a heading, a footer and a text on the bottom of the frame for
// the row in hand; characters typed find the first row whose text (less its
// leading blanks) begins with them, in either case; F9 prints them through
// the output chooser under the view's report suffix, whose layout hooks
// read the row of the work table's record (`listedRow`). Needs the
// console; one thread.
#pragma once

#include <cstddef>

#include "platform/xbase/date.h"
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "warehouse/cards/work_table.h"

namespace gm::table {
class Table;
}

namespace gm::cards {

// A text on the frame's bottom line at a column of the line.
struct FrameText {
  std::size_t column = 0;
  std::string text;  // PL852
};

struct ViewList {
  std::string title, heading;
  std::vector<std::string> footer;
  std::string reportName, reportSuffix;
  std::function<std::string(std::size_t row)> line;
  // The texts on the bottom of the frame for the row in hand, the rest of
  // the frame's line drawn; none: the frame as it is.
  std::function<std::vector<FrameText>(std::size_t row)> frame;
  // The keys of the list on the screen's second line (PL852); none: the
  // line as it is.
  std::string helpLine;
  // Tab, when set: the list steps aside while it runs and comes back on
  // the same row with the footer it gives (the rows read what it changed).
  std::function<std::vector<std::string>()> onTab;
};

// The unit a view of one product shows its quantities in.
struct ViewUnit {
  std::string index;  // the product's
  std::string name;
  double factor = 1;  // to the base unit
};

// Whether the units of measure are in use (MKC_JM "T"): the views of one
// product then offer their unit on Tab.
bool unitsInUse();

// Tab in a view of one product: the choice "Jedn.   Przelicznik" of the
// product's units; the unit chosen goes into `unit` (its factor also into
// R_PRZEL_JM when the session has one). False when nothing changed.
bool chooseViewUnit(ViewUnit& unit);

// The footer line that names a view's unit.
std::string unitFooter(const ViewUnit& unit);

// The name of the base currency MKCWAL0 as the view frames show it: from
// the currency table, else its code (PL852).
std::string baseCurrencyName();

// The header and position tables of a document set: 'O' approved, 'A'
// archive, 'D' working.
struct DocumentSetTables {
  int headers, positions;
};
DocumentSetTables documentSetTables(char set);

// The key of the document of the header or position in hand: unit,
// warehouse, kind, sign, number and the other side of a transfer.
std::string documentKeyOf(table::Table& record);

// The user's warehouses: every one when the stock cards need no filter.
bool inUsersWarehouses(const std::string& warehouse);
// The condition that keeps the records of a table with a MAGAZYN field
// (stock cards, document headers) to the user's warehouses, as the access
// list gives it (DAJFIKM); empty when the user is not restricted.
std::string usersWarehouseCondition();

// The symbol users see for an internal document kind (the kind itself
// when the program gives none).
std::string kindSymbolOf(const std::string& kind);

// An amount of a document of `date` in the base currency MKCWAL0 at
// today's rates (the currency in force on the date, WALDOKUMENTU, being
// the amount's); the amount as it is when the currencies agree or no
// rate can be had.
double inBaseCurrency(double amount, xbase::Date date);

// The day whose currency a position's price is in: the 28th of its
// posting month "YYMM" (a month above 12 counts as 12); none for a month
// that cannot be read.
std::optional<xbase::Date> postingMonthDay(std::string_view month);

// What a view says when another workstation holds its work table (UTF-8):
// the turnover by contractor cannot make it anew, the other views cannot
// erase it.
inline constexpr std::string_view kWorkTableNotMade = "Nie mogę utworzyć zbioru roboczego";
inline constexpr std::string_view kWorkTableNotErased =
    "Nie można skasować zbioru roboczego;Prawdopodobnie zbiór używany z innego stanowiska";

// The view's work table made in `holder` for the session; false, after
// `refusal`, when another workstation holds it.
bool openViewWorkTable(std::optional<WorkTable>& holder, std::string_view refusal = kWorkTableNotErased);

// The help line of a view: the arrows, then ", Home, End, PgUp ,PgDn-
// przeglądanie" and `ending` (UTF-8) - ", Esc-koniec przeglądania, F9
// Wydruk" for a list that only shows, ", Esc-koniec, Enter-filtr, F9
// Wydruk" for one whose Enter filters it. PL852.
std::string viewHelpLine(std::string_view ending);

// The list of `rows` rows; the row chosen with Enter, none after Esc.
std::optional<std::size_t> browseViewList(WorkTable& work, std::size_t rows, const ViewList& list);

// The row of the work table's current record while a list is printed.
std::optional<std::size_t> listedRow();

}  // namespace gm::cards
