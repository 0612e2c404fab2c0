/*
 * Adapts the list windows and search dialogs to the script function table. A table entry reads its
 * arguments by position, fills an options or call structure, runs the window and turns the outcome
 * into a script value, sometimes also writing to by-reference arguments. The three list functions
 * share one reader for their first seven arguments. Functions that open a window check for the
 * current console first, and the record lists also for a table in the current work area; without
 * them the script gets a neutral result instead of an error.
 */
#include "library/screen/browse_functions.h"

#include "library/screen/array_list.h"
#include "library/screen/change_viewer.h"
#include "library/screen/form_objects.h"
#include "library/screen/kit_support.h"
#include "library/screen/search_dialog.h"
#include "library/screen/table_list.h"
#include "platform/codepage/unicode.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

// The window's frame when the four coordinates from `first` on are numbers.
std::optional<console::Rect> givenRect(Args& a, std::size_t first = 0) {
  // One coordinate that is not a number drops the whole frame, so a partly given rectangle counts
  // as none.
  for (std::size_t i = first; i < first + 4; ++i)
    if (!a[i].isNumber()) return std::nullopt;
  return console::Rect{static_cast<int>(a[first].num()), static_cast<int>(a[first + 1].num()),
                       static_cast<int>(a[first + 2].num()), static_cast<int>(a[first + 3].num())};
}

// The number is truncated and taken modulo 3, so 3 means the same as 0 and 5 the same as 2; a
// value without a number counts as 0.
Alignment alignmentOf(const Value& value) { return static_cast<Alignment>(static_cast<int>(value.numOr(0)) % 3); }

// The rectangle, columns, search and titles of the first seven
// arguments, and the alignment of the argument given.
template <typename Options>
Options listOptions(Args& a, std::size_t alignment) {
  // The alignment's index is a parameter because ARVOABROWSE has its rows at index 7 and the
  // alignment after them, while the record lists have the alignment itself at 7.
  Options options;
  options.rect = givenRect(a);
  options.columns = listColumns(a[4]);
  options.search = searchSpec(a[5]);
  options.titles = listTitles(a[6]);
  options.alignment = alignmentOf(a[alignment]);
  return options;
}

// Callers must check for null, which stands for a current area without a table.
table::Table* currentTable() { return xbase::context().extension<table::WorkAreas>().currentTable(); }

Value browseTable(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* table = currentTable();
  if (console == nullptr || table == nullptr) return 0;
  TableListOptions options = listOptions<TableListOptions>(a, 7);
  // Index 8 is not read here; the condition is passed on as the script gave it.
  options.condition = a[9];
  return static_cast<double>(browseRecords(*console, *table, options));
}

Value chooseRecords(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* table = currentTable();
  if (console == nullptr || table == nullptr) return Value::makeArray();
  // Must live until the return, so that the table's order comes back only after the marking window
  // has closed.
  const OrderGuard order(*table);
  TableListOptions options = listOptions<TableListOptions>(a, 7);
  options.noSearch = a[9].logicalOr(false);
  // The key hints appear only when the caller gave no footer. They are UTF-8 in the source and the
  // console shows code page 852, hence the conversion.
  if (options.titles.footer.empty())
    for (const std::string_view line : {"Spacja zaznacz/ odwołaj", "+      zaznacz wszystko", "-      odwołaj wszystko",
                                        "Enter  zatwierdź  wybór", "Esc    przerwij   wybór"})
      options.titles.footer.push_back(codepage::pl852(line));
  // Record numbers go back as script numbers, in the sequence markRecords gives them.
  xbase::ValueList marked;
  for (const std::uint32_t recno : markRecords(*console, *table, options)) marked.emplace_back(static_cast<double>(recno));
  return Value::makeArray(std::move(marked));
}

Value browseArrayRows(Args& a) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return 0;
  ArrayListOptions options = listOptions<ArrayListOptions>(a, 8);
  options.keyHandlers = a[10];
  const ArrayListResult result = browseArray(*console, a[7], options);
  // The final row goes into the fifth element of the search argument, even when nothing was
  // chosen. A two-element array grows to five, leaving the third and fourth elements empty; a
  // longer one keeps its other elements.
  if (a[5].isArray()) {
    xbase::ValueList& spec = a[5].array();
    if (spec.size() < 5) spec.resize(5);
    spec[4] = result.position;
  }
  return result.chosen;
}

// An item that is not text becomes an empty string instead of being skipped, so labels and keys
// keep their positions relative to each other.
std::vector<std::string> texts(const Value& array) {
  std::vector<std::string> list;
  if (array.isArray())
    for (const Value& item : array.array()) list.emplace_back(item.strOr(""));
  return list;
}

// SZUKAJ_OG(fields, descriptors, sort orders, sort keys, columns, lookup
// flag, report mode, top, left, bottom, right, work area, @description,
// extra condition, before block, @sort order, copy mode).
Value searchFromArgs(Args& a) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  SearchDialogCall call;
  call.fields = fieldsOf(a[0]);
  call.descriptors = searchDescriptors(a[1]);
  call.sortLabels = texts(a[2]);
  call.sortKeys = texts(a[3]);
  call.columns = listColumns(a[4]);
  call.lookups = a[5].logicalOr(false);
  call.reportMode = a[6].logicalOr(false);
  // Tells an explicit false from an omitted argument, since reportMode is false in both cases.
  call.reportModeGivenFalse = a[6].isLogical() && !a[6].logical();
  // The frame is read from indexes 7 to 10, again all four or none.
  call.resultRect = givenRect(a, 7);
  call.area = a[11];
  call.extraCondition = std::string(a[13].strOr(""));
  call.beforeBlock = a[14];
  call.sortOrder = static_cast<int>(a[15].numOr(1));
  call.copyMode = a[16].logicalOr(false);
  const SearchDialogResult result = searchDialog(*console, call);
  // The size checks keep the write to arguments the caller passed. The description goes back only
  // in report mode, the sort order whether or not the dialog was confirmed.
  if (a.size() > 12 && call.reportMode) a.ref(12) = result.description;
  if (a.size() > 15) a.ref(15) = result.sortOrder;
  return result.confirmed;
}

}  // namespace

void registerBrowseFunctions(xbase::FunctionTable& table) {
  table.add("ARVOBROWSE", browseTable, Reach::Program);
  table.add("MYLISTCHOOSE", chooseRecords, Reach::Program);
  table.add("ARVOABROWSE", browseArrayRows, Reach::Program);
  table.add("SZUKAJ_OG", searchFromArgs, Reach::Program);
  table.add("POKAZZMIA", [](Args&) {
    if (console::Console* console = console::currentConsole()) showChangeRegister(*console);
    return Value();
  }, Reach::Program);
  table.add("UST_WSP", [](Args& a) {
    int width = 0;
    bool cut = false;
    const console::Rect rect = centredListRect(listColumns(a[0]), static_cast<int>(a[1].numOr(1)),
                                               static_cast<int>(a[4].numOr(0)), width, cut, 1);
    if (a.size() > 2) a.ref(2) = width;
    if (a.size() > 3) a.ref(3) = cut;
    // Grows the list's rectangle by one cell on each side: rows 5 to 20 and columns 10 to 60 give
    // {4, 9, 21, 61}.
    return Value::makeArray({rect.top - 1, rect.left - 1, rect.bottom + 1, rect.right + 1});
  }, Reach::Program);
  table.add("BROW_DLUGOSC", [](Args& a) {
    const std::string heading(a[0].strOr(""));
    Value value;
    // The expression is evaluated once, in the state current at the call. If it is not text or
    // does not compile, the value stays empty and the width is worked out from that.
    if (a[1].isText()) {
      const xbase::CompileResult compiled = xbase::tryCompile(a[1].str());
      if (compiled.expression) value = compiled.expression->eval();
    }
    return Value(columnWidth(heading, value, std::string(a[2].strOr(""))));
  }, Reach::Program);
}

}  // namespace gm::screen
