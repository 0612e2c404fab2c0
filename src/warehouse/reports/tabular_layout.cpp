/*
 * Prints and previews column reports from a layout that each hook looks up again by the session's
 * report number. For a printed report setUp clears the group state, line then handles one
 * work-table record at a time, and closeTabularReport ends the groups still open and prints the
 * grand total. That state lives in the session context, because the hooks are separate calls and
 * pageHeader may run in the middle of a row's printing. Rows and totals share one path: cellValue
 * computes a cell from a CellSource, which reads either the current record or a set of sums. The
 * preview keeps no group state and sums the whole table for its bottom line.
 */
#include "warehouse/reports/tabular_layout.h"

#include <algorithm>
#include <map>
#include <set>

#include "library/output/column_layout.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "platform/codepage/unicode.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/approval_letters.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/reports/report_layouts.h"
#include "warehouse/reports/report_page.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using output::Column;
using output::ColumnLayout;
using xbase::Value;

using Sums = std::map<std::string, double, std::less<>>;
using GroupValues = std::vector<std::string>;  // the values of a group key's fields

// The group state of the report being printed, between its line hooks.
struct TabularState {
  explicit TabularState(xbase::Context&) {}
  static TabularState& current() { return xbase::context().extension<TabularState>(); }

  // False until the first shown row; until then keys, groupSums and groupRows are empty and must
  // not be indexed.
  bool started = false;
  std::vector<GroupValues> keys;  // per group, outermost first
  // Runs parallel to the layout's groups, as groupRows does; every row is added at each level, so
  // an outer total does not depend on the inner ones being closed.
  std::vector<Sums> groupSums;
  std::vector<int> groupRows;
  Sums grand;
  long rows = 0;
  // Set for a row that starts a group at any level, and for every row of a layout without groups,
  // so groupFirstOnly columns are not blanked there.
  bool firstOfGroup = true;
  bool warehouseHeaded = false;  // the heading of the warehouse in `keys` is printed
};

// Where a cell's fields come from: the current work-table record, or the
// sums of a total line (texts are then empty).
class CellSource {
 public:
  explicit CellSource(table::Table* table) : table_(table) {}
  // Keeps a pointer, so the sums must outlive the source.
  explicit CellSource(const Sums& sums) : sums_(&sums) {}

  Value field(const std::string& name) const {
    // A field that was not summed reads as an empty text, which number() turns into 0.
    if (sums_ != nullptr) {
      const auto found = sums_->find(name);
      return found != sums_->end() ? Value(found->second) : Value(std::string());
    }
    // No table, a position past the end and an unknown field name all read as an empty text, so a
    // layout may name a field the table lacks.
    if (table_ == nullptr || table_->eof()) return Value(std::string());
    const int index = table_->layout().find(name);
    return index < 0 ? Value(std::string()) : table_->field(index);
  }
  double number(const std::string& name) const { return field(name).numOr(0); }
  bool totals() const { return sums_ != nullptr; }

 private:
  table::Table* table_ = nullptr;
  const Sums* sums_ = nullptr;
};

table::Table* workTable() { return xbase::context().extension<table::WorkAreas>().currentTable(); }

// Decides the alignment of cells and titles. The test lists the kinds that are not numbers, so a
// new kind of cell counts as a number until it is added here.
bool numeric(Cell cell) {
  return cell != Cell::Text && cell != Cell::Names && cell != Cell::Date && cell != Cell::Kind &&
         cell != Cell::KindNumber && cell != Cell::ErrorText;
}

// The fields a column sums.
std::vector<std::string> summedFields(const TabularColumn& column) {
  switch (column.cell) {
    case Cell::Quantity:
    case Cell::Value:
    case Cell::Price:
      return {column.field};
    // Differences and percentages are summed by their operands and computed again on the total
    // line. Sales 100 and 300 with costs 50 and 270 have margins of 50% and 10%, but the total
    // gives (400 - 320) / 400 = 20%, not the average of 30%.
    case Cell::Result:
    case Cell::Margin:
    case Cell::Markup:
      return {"WARTS", "WARTK"};
    case Cell::Balance:
      return {"ILOSCP", "ILOSCR"};
    default:
      return {};
  }
}

int widthOf(const TabularColumn& column, const ReportPictures& p) {
  // A width set in the layout wins, then the length of the column's own picture, then the default
  // for the kind of cell. fittedToPreview relies on this order: it writes its narrowed widths into
  // the column.
  if (column.width > 0) return column.width;
  if (!column.picture.empty()) return static_cast<int>(column.picture.size());
  switch (column.cell) {
    case Cell::Quantity:
    case Cell::Balance:
      return p.quantityWidth;
    case Cell::Value:
    case Cell::Result:
      return p.valueWidth;
    case Cell::Price:
      return p.priceWidth;
    case Cell::Margin:
    case Cell::Markup:
      return 8;
    case Cell::Date:
      return 8;
    case Cell::Kind:
      return 3;
    case Cell::KindNumber:
      return 14;
    default:
      return 10;
  }
}

ColumnLayout layoutOf(const TabularLine& line, const ReportPictures& p) {
  std::vector<Column> columns;
  for (const TabularColumn& column : line) columns.push_back({widthOf(column, p), numeric(column.cell)});
  return ColumnLayout(columns);
}

std::string perCent(double numerator, double divisor) {
  // A zero divisor gives 0 instead of a division by zero, as on a total line without sales.
  const double value = divisor == 0 ? 0 : numerator / divisor * 100;
  // Both pictures are seven characters wide: a percentage such as 12345.60 gives up its decimals
  // to stay within the column.
  const char* picture = value > 9999.99 || value < -999.99 ? "@E 9999999" : "@E 9999.99";
  return xbase::transform(Value(value), picture).value_or("");
}

std::string kindColumn(const CellSource& source, const std::string& field) {
  const std::string code = std::string(source.field(field).strOr(""));
  const std::string sign = std::string(source.field("PRZYROZ").strOr(" "));
  // Kinds outside this list get a blank in place of the sign, so the number that follows in a
  // KindNumber cell starts at the same offset.
  const bool twoSided = code == "MM" || code == "IN" || code == "IW" || code == "PC" || code == "NK";
  return documents::KindSymbols::fromSession().symbolOf(code) + (twoSided ? sign : " ");
}

Value cellValue(const TabularColumn& column, const CellSource& source, const ReportPictures& p) {
  const bool hidden = cards::pricesHidden();
  // Read for every kind of cell; where the fields are absent they come out as 0 and are not used.
  const double sales = source.number("WARTS"), cost = source.number("WARTK");
  switch (column.cell) {
    case Cell::Text:
      // The test for totals keeps a total line from showing text in columns that have no sum.
      return source.totals() ? Value(std::string()) : Value(std::string(source.field(column.field).strOr("")));
    case Cell::Names:
      return source.totals() ? Value(std::string())
                             : Value(text_rule::trimmed(source.field(column.field).strOr("")) + " " +
                                     std::string(source.field("NAZWA1").strOr("")));
    case Cell::Date: {
      // No test for totals is needed here: the sums hold no dates, so the value fails isDate and
      // the cell stays blank.
      const Value date = source.field(column.field);
      return Value(date.isDate() ? xbase::formatDate(date.date(), "dd.mm.yy") : std::string());
    }
    case Cell::Kind:
      return Value(source.totals() ? std::string() : kindColumn(source, column.field));
    case Cell::KindNumber:
      return Value(source.totals() ? std::string()
                                   : kindColumn(source, "RODZDOK") + std::string(source.field(column.field).strOr("")));
    case Cell::Quantity:
      if (!column.picture.empty())
        return Value(pictured(source.number(column.field), column.picture, widthOf(column, p)));
      return quantityCell(source.number(column.field), p);
    case Cell::Balance:
      // Subtracted after summing, so a total line shows total receipts less total issues.
      return quantityCell(source.number("ILOSCP") - source.number("ILOSCR"), p);
    case Cell::Value:
      return valueCell(source.number(column.field), p, hidden);
    case Cell::Price:
      return hidden ? Value(std::string()) : Value(pictured(source.number(column.field), p.price, p.priceWidth));
    case Cell::Result:
      return valueCell(sales - cost, p, hidden);
    case Cell::Margin:
      // Margin divides by sales and markup by cost: sales 150 and cost 100 give 33.33 and 50.00.
      return Value(perCent(sales - cost, sales));
    case Cell::Markup:
      return Value(perCent(sales - cost, cost));
    case Cell::ErrorText:
      return Value(source.totals() ? std::string()
                                   : documents::letterText(text_rule::trimmed(source.field(column.field).strOr(""))));
  }
  return Value(std::string());
}

xbase::ValueList rowValues(const TabularLine& line, const CellSource& source, const ReportPictures& p,
                           bool firstOfGroup) {
  // A suppressed cell still adds an empty value, because the values are matched to the layout's
  // columns by position.
  xbase::ValueList values;
  for (const TabularColumn& column : line)
    values.push_back((column.groupFirstOnly && !firstOfGroup) || column.totalOnly ? Value(std::string())
                                                                                  : cellValue(column, source, p));
  return values;
}

// Layout texts are UTF-8, while the report is built in code page 852 with one byte a character;
// after this conversion size() counts printed columns.
std::string title(const std::string& utf8) { return codepage::pl852(utf8); }

// Keys are compared as text, so a date is first brought to the form the heading prints.
GroupValues keyOf(const TabularGroup& group, const CellSource& source) {
  GroupValues values;
  for (const auto& [label, field] : group.key.parts) {
    const Value value = source.field(field);
    values.push_back(value.isDate() ? xbase::formatDate(value.date(), "dd.mm.yy") : std::string(value.strOr("")));
  }
  // Needs a key of at least one field. The cut to length applies to one-field keys: with length 3,
  // "ABC1" and "ABC2" fall in one group.
  std::string& first = values.front();
  if (group.length > 0 && values.size() == 1 && first.size() > static_cast<std::size_t>(group.length))
    first.resize(static_cast<std::size_t>(group.length));
  return values;
}

// The heading of a group as it starts: its text, then each field of the
// key (without its trailing blanks) after its label; a warehouse's by
// the warehouse heading.
std::string headingOf(const TabularGroup& group, const GroupValues& values, bool continued) {
  // The warehouse's heading text depends on whether it opens the group or repeats on a later page,
  // so `continued` matters only on this path.
  if (group.warehouseHeading) return warehouseHeading(title(group.heading), values.front(), continued);
  std::string heading = title(group.heading);
  for (std::size_t i = 0; i < values.size(); ++i)
    heading += title(group.key.parts[i].first) + text_rule::trimmed(values[i]);
  return heading;
}

// A rule under the cells of a total line that hold a number other than 0.
std::string ruleUnderNonZeroCells(const ColumnLayout& total, const xbase::ValueList& values, char rule) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto width = static_cast<std::size_t>(total.columns()[i].width);
    const std::string cell(text_rule::trimmed(values[i].strOr("")));
    // Judged by the printed digits, so an amount that rounds to 0,00 and a hidden, blank cell both
    // get no rule. Cell 0 is the label and is skipped, as it may contain digits of a group key.
    const bool nonZero = i > 0 && cell.find_first_of("123456789") != std::string::npos;
    // The single blank before each later cell follows the spacing used for widths throughout,
    // which keeps the rule in line with the cells.
    line += (i > 0 ? " " : "") + std::string(width, nonZero ? rule : ' ');
  }
  return text_rule::trimmed(line);
}

// A total line under the last printed line's columns: the label over the
// columns before the first total, then the total columns.
void printTotal(const TabularLayout& layout, const std::string& label, const Sums& sums, char rule,
                bool ruleUnderNonZero = false) {
  const ReportPictures p = ReportPictures::current();
  // Needs at least one printed line in the layout; with several lines per row, only columns of the
  // last one can appear in the total.
  const TabularLine& line = layout.printed.back();
  std::size_t first = 0;
  while (first < line.size() && !line[first].total) ++first;
  int labelWidth = 0;
  // The label takes the columns before the first total together with the blanks between them:
  // widths 10, 3 and 8 give 10 + 3 + 8 + 2 = 23.
  for (std::size_t i = 0; i < first; ++i) labelWidth += widthOf(line[i], p) + (i > 0 ? 1 : 0);
  std::vector<Column> columns{{labelWidth, false}};
  xbase::ValueList values{Value(label)};
  const CellSource source(sums);
  // Columns after the first total that have none of their own stay as blank cells; dropping them
  // would shift the later totals to the left.
  for (std::size_t i = first; i < line.size(); ++i) {
    columns.push_back({widthOf(line[i], p), numeric(line[i].cell)});
    values.push_back(line[i].total ? cellValue(line[i], source, p) : Value(std::string()));
  }
  const ColumnLayout total(columns);
  // Reserves room for the rule and the total line together, so a page break cannot part them.
  output::checkPage(2);
  if (ruleUnderNonZero) {
    printLine(ruleUnderNonZeroCells(total, values, rule));
  } else {
    // Skips the label and the blank after it: a label of 23 puts the start of the rule at offset
    // 24, where the first total column begins.
    const int from = labelWidth + 1;
    printRule(rule, from, std::max(0, total.width() - from));
  }
  printColumns(total, values);
}

// Adds the row's fields summed by the lines, each once however many
// columns show it.
void addTo(Sums& sums, const std::vector<TabularLine>& lines, const CellSource& source) {
  // Several columns may draw on one field, as Result and Margin both do on WARTS; without the set
  // its value would be added twice for one row.
  std::set<std::string> fields;
  for (const TabularLine& line : lines)
    for (const TabularColumn& column : line)
      for (std::string& field : summedFields(column)) fields.insert(std::move(field));
  for (const std::string& field : fields) sums[field] += source.number(field);
}

// Ends the groups from the innermost down to `outermost`.
void closeGroups(const TabularLayout& layout, TabularState& state, std::size_t outermost) {
  // Counts down on an unsigned index: with three groups and outermost 1 it ends group 2, then
  // group 1. The labels read state.keys, so this has to run before the new row's keys are stored.
  for (std::size_t g = layout.groups.size(); g-- > outermost;) {
    const TabularGroup& group = layout.groups[g];
    // With minRows 2 a group of one row prints no total, but its sums and row count are still
    // cleared below for the next group.
    if (state.groupRows[g] >= group.minRows)
      printTotal(layout,
                 title(group.totalLabel) + (group.keyInLabel ? text_rule::trimmed(state.keys[g].front()) : ""),
                 state.groupSums[g], group.rule, group.ruleUnderNonZero);
    state.groupSums[g].clear();
    state.groupRows[g] = 0;
  }
}

// The title lines of a line's columns ("\n" in a title starts the next).
// A title sits over its column (right-aligned over numbers); one wider
// than its column runs on into the next from the column's start.
std::vector<std::string> titleRows(const TabularLine& line, const ReportPictures& p) {
  // Grows to the column with the most title lines. Any column adds at least one row, even with an
  // empty title, so a line of untitled columns yields one empty row.
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (const TabularColumn& column : line) {
    const auto width = static_cast<std::size_t>(widthOf(column, p));
    std::size_t row = 0;
    for (std::size_t from = 0;; ++row) {
      const std::size_t end = column.title.find('\n', from);
      const std::string text = title(column.title.substr(from, end == std::string::npos ? end : end - from));
      if (rows.size() <= row) rows.emplace_back();
      // Over a number the title is moved right: 5 characters over a column of 8 starting at 20
      // begin at 23. A title as wide as the column or wider starts at the column's left edge.
      const std::size_t at = numeric(column.cell) && text.size() < width ? start + width - text.size() : start;
      if (!text.empty()) {
        // The row is only lengthened, never shortened, and a later column's title overwrites
        // whatever an earlier wide title left in its place.
        if (rows[row].size() < at + text.size()) rows[row].resize(at + text.size(), ' ');
        rows[row].replace(at, text.size(), text);
      }
      if (end == std::string::npos) break;
      from = end + 1;
    }
    // One more than the width, for the blank between columns.
    start += width + 1;
  }
  return rows;
}

// Whether a column's text may be cut to the room its line leaves it.
bool cutToRoom(Cell cell) { return cell == Cell::Text || cell == Cell::Names || cell == Cell::ErrorText; }

// Each title line cut to the width.
std::string titleCut(const std::string& utf8, int width) {
  std::string cut;
  for (std::size_t from = 0;;) {
    const std::size_t end = utf8.find('\n', from);
    const std::string line = title(utf8.substr(from, end == std::string::npos ? end : end - from));
    // Cut in code page 852, where one byte is one character, then turned back because titleRows
    // converts titles again. Cutting the UTF-8 bytes directly could split a Polish letter.
    cut += codepage::utf8FromPl852(line.substr(0, static_cast<std::size_t>(width)));
    if (end == std::string::npos) return cut;
    cut += '\n';
    from = end + 1;
  }
}

// The preview's line inside its frame: while it is wider, the widest text
// column (the last of equals) gives up a character, and a title wider than
// its cut column is cut with it; numbers, dates and kinds keep their
// widths.
TabularLine fittedToPreview(TabularLine line, const ReportPictures& p) {
  // Starts at -1 because a blank is counted after each column and the last has none: widths 10 and
  // 20 give -1 + 11 + 21 = 31.
  int width = -1;
  std::vector<int> full;
  for (TabularColumn& column : line) {
    // Writes the effective width into the column, so that later calls of widthOf return the fitted
    // value.
    column.width = widthOf(column, p);
    full.push_back(column.width);
    width += column.width + 1;
  }
  // One character goes per pass, which evens out the widest columns: two text columns of 30 that
  // are 3 too wide together end at 29 and 28.
  for (; width > kPreviewWidth; --width) {
    TabularColumn* widest = nullptr;
    for (TabularColumn& column : line)
      if (cutToRoom(column.cell) && (widest == nullptr || column.width >= widest->width)) widest = &column;
    // Stops when there is no text column or the widest is down to one character; the line may then
    // remain wider than the frame.
    if (widest == nullptr || widest->width == 1) break;
    --widest->width;
  }
  // Titles of columns that kept their width are left whole and may still run on into the next
  // column.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i].width < full[i]) line[i].title = titleCut(line[i].title, line[i].width);
  return line;
}

// Starts each report with fresh state; otherwise the keys, sums and row count of the previous one
// would carry over into it.
void setUp() { TabularState::current() = TabularState(xbase::context()); }

void printHeading(const TabularGroup& group, const GroupValues& key, bool continued) {
  printLine(headingOf(group, key, continued));
  if (group.headingRule > 0) printRule('-', 0, group.headingRule);
}

void pageHeader() {
  const std::optional<TabularLayout> layout = tabularLayoutOf(sessionText("NZ"));
  if (!layout) return;
  const ReportPictures p = ReportPictures::current();
  // The titles come in the order the lines print: the groups' heading lines first, then the lines
  // of a row.
  std::vector<std::string> columnTitles;
  for (const TabularGroup& group : layout->groups)
    for (const std::string& row : titleRows(group.headingLine, p)) columnTitles.push_back(row);
  for (const TabularLine& line : layout->printed)
    for (const std::string& row : titleRows(line, p)) columnTitles.push_back(row);
  printPageHeader({title(layout->titles[0]), title(layout->titles[1]), title(layout->titles[2])}, columnTitles);
  const TabularState& state = TabularState::current();
  // False while a new warehouse's own heading is still to come, so a page started just before that
  // heading does not also show it as continued.
  if (!state.warehouseHeaded) return;
  for (std::size_t g = 0; g < layout->groups.size() && g < state.keys.size(); ++g)
    if (layout->groups[g].warehouseHeading) printHeading(layout->groups[g], state.keys[g], true);
}

void line() {
  const std::optional<TabularLayout> layout = tabularLayoutOf(sessionText("NZ"));
  if (!layout) return;
  // A row that is not shown leaves before any state changes: it ends no group and enters neither
  // the totals nor the row count.
  if (layout->rowShown && !layout->rowShown()) return;
  TabularState& state = TabularState::current();
  const CellSource source(workTable());
  std::vector<GroupValues> keys;
  for (const TabularGroup& group : layout->groups) keys.push_back(keyOf(group, source));
  // The position of the outermost key that differs. With warehouse and kind as groups, going from
  // (M1, WZ) to (M2, WZ) gives 0, so both end although the kind is the same.
  std::size_t changed = 0;
  if (state.started) {
    while (changed < keys.size() && keys[changed] == state.keys[changed]) ++changed;
    if (changed < keys.size()) closeGroups(*layout, state, changed);
  }
  // Gives the vectors their size on the first row; later calls leave them as they are, since the
  // number of groups stays the same.
  state.groupSums.resize(keys.size());
  state.groupRows.resize(keys.size());
  state.firstOfGroup = !state.started || changed < keys.size() || keys.empty();
  const ReportPictures p = ReportPictures::current();
  const std::size_t firstStarting = state.started ? changed : 0;
  // Taken before started is set, so the first group of the report does not force a new page.
  const bool afterFirstRow = state.started;
  state.started = true;
  state.keys = keys;  // a page begun by the headings below repeats the new groups'
  for (std::size_t g = firstStarting; g < keys.size(); ++g) {
    const TabularGroup& group = layout->groups[g];
    if (!group.heading.empty()) {
      // Cleared before a page can start below, since pageHeader would otherwise print this
      // warehouse as continued and the heading would follow a second time.
      if (group.warehouseHeading) state.warehouseHeaded = false;
      if (group.newPage && afterFirstRow) output::startNewPage();
      // Reserves the heading, its rule if there is one, and one line more, so that a heading is
      // not left alone at the foot of a page.
      output::checkPage(2 + (group.headingRule > 0 ? 1 : 0));
      printHeading(group, keys[g], false);
      if (group.warehouseHeading) state.warehouseHeaded = true;
    }
    if (!group.headingLine.empty()) {
      output::checkPage(2);
      // Filled from the row that starts the group, with firstOfGroup passed as true so that no
      // cell is blanked as a repeat.
      printColumns(layoutOf(group.headingLine, p), rowValues(group.headingLine, source, p, true));
    }
  }
  // Keeps the lines of one record and its note on the same page.
  output::checkPage(static_cast<int>(layout->printed.size()) + (layout->note.empty() ? 0 : 1));
  for (const TabularLine& printed : layout->printed)
    printColumns(layoutOf(printed, p), rowValues(printed, source, p, state.firstOfGroup));
  if (!layout->note.empty()) printColumns(layoutOf(layout->note, p), rowValues(layout->note, source, p, true));
  ++state.rows;
  // The sums follow the printed lines alone; fields that appear just in a heading line or the note
  // are not added.
  for (Sums& sums : state.groupSums) addTo(sums, layout->printed, source);
  for (int& rows : state.groupRows) ++rows;
  addTo(state.grand, layout->printed, source);
}

// The sums of the preview's columns over the whole work table (its bottom
// line).
Sums tableSums(const std::vector<TabularLine>& rows) {
  Sums sums;
  table::Table* table = workTable();
  if (table == nullptr) return sums;
  // Remembers the position, with 0 standing for past the end, because the loop moves the table the
  // preview is reading.
  const std::uint32_t recno = table->eof() ? 0 : table->recno();
  for (table->first(); !table->eof(); table->skip()) addTo(sums, rows, CellSource(table));
  // Returns to the remembered record, or to one past the last record if the table was at its end.
  table->goTo(recno != 0 ? recno : table->recordCount() + 1);
  return sums;
}

// The rows of a record in the preview, each fitted inside the frame.
std::vector<TabularLine> previewRows(const TabularLayout& layout, const ReportPictures& p) {
  // Both the header and the record lines of the preview take their rows from here, so their
  // columns are fitted alike.
  std::vector<TabularLine> rows{fittedToPreview(layout.screen, p)};
  if (!layout.screenSecondRow.empty()) rows.push_back(fittedToPreview(layout.screenSecondRow, p));
  return rows;
}

void screenHeader() {
  const std::optional<TabularLayout> layout = tabularLayoutOf(sessionText("NZ"));
  if (!layout) return;
  // The same choice of pictures as in screenLine; with different widths the titles and totals
  // would not stand over and under their columns.
  const ReportPictures p = ReportPictures::forOutput(true);
  const std::vector<TabularLine> rows = previewRows(*layout, p);
  // With two rows per record the bottom totals follow the second one, otherwise the first.
  const TabularLine& screen = rows.back();
  const ColumnLayout columns = layoutOf(screen, p);
  const Sums sums = tableSums(rows);
  // The totals under their columns; the label in the first column without
  // a total, widened over the columns without totals that follow it, so
  // that a narrow first column does not cut it.
  std::vector<Column> bottomColumns;
  xbase::ValueList bottom;
  // labelled says the label has been placed, widening that its column may still grow. Text columns
  // of 3 and 20 before a total give a label column of 3 + 1 + 20 = 24.
  bool labelled = false, widening = false;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const TabularColumn& column = screen[i];
    const Column shape = columns.columns()[i];
    if (column.total) {
      bottomColumns.push_back(shape);
      bottom.push_back(cellValue(column, CellSource(sums), p));
      // A total ends the growth of the label; columns without totals after it get blank cells of
      // their own.
      widening = false;
    } else if (widening && shape.width > 0) {
      bottomColumns.back().width += 1 + shape.width;
    } else {
      bottomColumns.push_back({shape.width, false});
      bottom.push_back(Value(labelled ? std::string() : title(layout->screenTotalLabel)));
      // A column of width 0 cannot hold the label, so the label waits for the next column that has
      // room and no total.
      widening = !labelled && shape.width > 0;
      labelled = labelled || shape.width > 0;
    }
  }
  const bool totals =
      std::any_of(screen.begin(), screen.end(), [](const TabularColumn& column) { return column.total; });
  std::vector<std::string> titles;
  for (const TabularLine& row : rows)
    for (std::string& line : titleRows(row, p)) titles.push_back(std::move(line));
  // the records start under the last title row
  const int firstRow = 4 + static_cast<int>(titles.size());
  const int rowsPerRecord = static_cast<int>(rows.size());
  output::ReportVariables::setNumber("APOCZ", firstRow);
  output::ReportVariables::setNumber("AILL", rowsPerRecord);
  // Records that fit from the first row down to row DL, inclusive. With DL 22, two title rows and
  // two rows a record, the first row is 6 and (22 - 6 + 1) / 2 = 8 records fit, leaving one row
  // over.
  output::ReportVariables::setNumber("AILR",
                                     (output::ReportVariables::number("DL", 22) - firstRow + 1) / rowsPerRecord);
  drawScreenHeader(title(layout->screenTitle), titles,
                   totals ? ColumnLayout(bottomColumns).format(bottom).joined() : std::string());
}

void screenLine(int row) {
  const std::optional<TabularLayout> layout = tabularLayoutOf(sessionText("NZ"));
  if (!layout) return;
  const ReportPictures p = ReportPictures::forOutput(true);
  const CellSource source(workTable());
  // The row number advances with each line of the record. firstOfGroup is passed as true, so
  // groupFirstOnly columns appear on every record of the preview.
  for (const TabularLine& screen : previewRows(*layout, p))
    drawScreenLine(row++, layoutOf(screen, p).format(rowValues(screen, source, p, true)).joined());
}

}  // namespace

void closeTabularReport() {
  const std::optional<TabularLayout> layout = tabularLayoutOf(sessionText("NZ"));
  if (!layout) return;
  TabularState& state = TabularState::current();
  // Without a shown row there are no group sums or keys to read, so the groups are closed only
  // once one has been printed.
  if (state.started) closeGroups(*layout, state, 0);
  // Printed for an empty report too; its number cells are then computed from 0.
  if (layout->closing) printTotal(*layout, title(layout->closingLabel), state.grand, layout->closingRule);
  if (!layout->countLabel.empty()) {
    output::checkPage(1);
    printLine(title(layout->countLabel) + " " +
              xbase::transform(Value(static_cast<double>(state.rows)), "999 999").value_or(""));
  }
}

void registerTabularHooks(xbase::FunctionTable& table, const std::vector<std::string>& reports, bool screenOnly) {
  using xbase::Reach;
  for (const std::string& report : reports) {
    // With screenOnly the three printing names are left to the report's own hooks, so no group
    // state is kept for it here.
    if (!screenOnly) {
      table.add("WGLO" + report, layoutHook<setUp>, Reach::Program);
      table.add("WNAG" + report, layoutHook<pageHeader>, Reach::Program);
      table.add("WLIN" + report, layoutHook<line>, Reach::Program);
    }
    table.add("ENAG" + report, layoutHook<screenHeader>, Reach::Program);
    table.add("ELIN" + report, rowLayoutHook<screenLine>, Reach::Program);
  }
}

}  // namespace gm::reports
