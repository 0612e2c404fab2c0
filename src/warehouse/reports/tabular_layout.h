// One layout engine for the document reports whose pages are a table of
// columns over the work table: each report describes its title lines, its
// printed lines per row (one or more, each a list of columns), its preview
// line and its group breaks; the engine prints the page header, the rows,
// the group totals when a group ends and the closing totals after the last
// row, and draws the preview's header, lines and bottom totals.
//
// The preview's lines are fitted inside its frame: their text columns are
// cut to the room the numbers, dates and kinds leave them. A record takes
// one row, or two when the layout gives it a second; the rows start under
// the column titles, however many rows these take. The bottom totals are
// the sums of the preview's own columns over the whole work table.
//
// Totals are summed from the rows as they are printed, so every group and
// closing line equals the sum of the lines above it. Value and price cells
// are empty when values are hidden; quantities always print.
//
// The layouts are described by report number in tabular_reports.cpp and
// built from the session each time a hook runs (widths and pictures are
// session values). The hooks WGLO, WNAG, WLIN, ENAG and ELIN + number read
// the current work-table record; closeTabularReport prints the closing
// block for KONWYDR_O. One thread.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/xbase/functions.h"

namespace gm::reports {

enum class Cell {
  Text,      // the field as stored (cut or padded to the width)
  Names,     // the name in `field` and the second name (NAZWA1) joined by a blank
  Date,      // dd.mm.yy
  Quantity,  // the quantity picture, or the column's own
  Value,     // the value picture; empty when values are hidden
  Price,     // the price picture; empty when values are hidden
  Kind,      // the user symbol of the kind in `field`, then the sign (PRZYROZ) for two-sided kinds
  KindNumber,  // the kind column of RODZDOK followed by the number in `field`
  Result,    // WARTS - WARTK (value picture)
  Margin,    // (WARTS - WARTK) / WARTS x 100
  Markup,    // (WARTS - WARTK) / WARTK x 100
  Balance,   // ILOSCP - ILOSCR (quantity picture)
  ErrorText,  // the text of the approval error letter in `field`
};

struct TabularColumn {
  std::string title;  // UTF-8; "\n" puts the rest on the next title line
  std::string field;  // the work-table field; empty: a blank cell (or the label of a total line)
  Cell cell = Cell::Text;
  int width = 0;             // 0: the picture's width of a number cell
  bool total = false;        // printed in the group and closing lines
  bool groupFirstOnly = false;  // printed on the first row of the innermost group only
  bool totalOnly = false;       // blank in the rows: printed in the group and closing lines only
  std::string picture{};        // a quantity cell's own picture, as wide as it (empty: the session's)
};
using TabularLine = std::vector<TabularColumn>;

// The fields whose values make a group's key: usually one field; several
// make one key, each printed in the group's heading after its own label.
struct GroupKey {
  GroupKey(const char* field) : parts{{"", field}} {}  // NOLINT(google-explicit-constructor)
  GroupKey(std::initializer_list<std::pair<std::string, std::string>> labelledFields) : parts(labelledFields) {}
  std::vector<std::pair<std::string, std::string>> parts;  // UTF-8 label, field
};

struct TabularGroup {
  GroupKey key;             // a change of any of its fields ends the group
  int length = 0;           // compare only the first characters of a one-field key (0: all)
  std::string totalLabel;   // UTF-8; the key's first field follows
  std::string heading;      // UTF-8; when not empty, printed with the key as a group starts
                            // (one field trimmed; several as stored, each after its label)
  char rule = '-';          // the line above the group total
  TabularLine headingLine{};  // when not empty, printed from the group's first row as it starts
  int minRows = 1;          // a group of fewer rows prints no total
  bool keyInLabel = true;   // the total label is followed by the key
  int headingRule = 0;      // a line of so many "-" under the heading
  bool ruleUnderNonZero = false;  // the rule only under the total columns whose sum is not zero
  bool warehouseHeading = false;  // the key is a warehouse: the heading word, its code and
                                  // name (warehouse names on); a page that starts inside
                                  // the group repeats it with " - ciag dalszy"
  bool newPage = false;           // each group after the first begins its heading on a new page
};

struct TabularLayout {
  std::array<std::string, 3> titles;  // UTF-8, printed page header
  std::vector<TabularLine> printed;   // the lines of one row; totals use the last
                                      // (the page header titles the groups' heading lines first)
  std::string screenTitle;            // UTF-8
  TabularLine screen;
  TabularLine screenSecondRow;        // a second preview row under each record's first
                                      // (empty: one row a record); its columns hold the
                                      // bottom totals
  std::string screenTotalLabel = "Razem:";
  std::vector<TabularGroup> groups;  // outermost first
  std::string closingLabel = "OGÓŁEM:";
  bool closing = true;               // false: the table holds its own total row
  char closingRule = '=';
  std::function<bool()> rowShown;    // printed rows only where it holds (empty: all)
  TabularLine note;                  // printed under each row's lines: no title, no totals
  std::string countLabel;            // UTF-8; when not empty, the closing block ends with it
                                     // and the number of rows printed ("999 999")
};

// The layout of a report number, built from the session; none when the
// report is laid out otherwise (tabular_reports.cpp).
std::optional<TabularLayout> tabularLayoutOf(const std::string& report);

// Whether the report prints through the tabular engine (not only its
// preview).
bool printedByTable(const std::string& report);

// Registers the five hooks of each report number, or with `screenOnly` the
// preview's two (the report prints through its own hooks).
void registerTabularHooks(xbase::FunctionTable& table, const std::vector<std::string>& reports, bool screenOnly);

// The closing block of the report being printed (NZ).
void closeTabularReport();

}  // namespace gm::reports
