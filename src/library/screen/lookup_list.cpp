/*
 * Shows the records under one key prefix as a pick list and leaves the table on the record the
 * user takes. The matches are walked once before anything is drawn, to count them, measure the
 * widest row and feed the total; only then is the window sized and the list run over the same
 * record scope. The caller's blocks read whichever record is current, so the table has to be moved
 * before a block is run.
 */
#include "library/screen/lookup_list.h"

#include <algorithm>

#include "library/screen/colour_roles.h"
#include "library/screen/dialog_window.h"
#include "library/screen/pick_list.h"
#include "library/screen/kit_support.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using console::Rect;
using xbase::Value;

// Without totals the count stops at 19, already more than the 17 rows shown, so a long table is
// not read to its end. The width then comes from those 19 rows alone, and a longer row further
// down is cut when painted.
constexpr int kCountLimit = 19;
constexpr int kMaxRows = 17;

std::string rowText(const Value& block) {
  return block.isBlock() ? std::string(xbase::evalBlock(block).strOr("")) : std::string();
}

}  // namespace

int lookupList(console::Console& console, table::Table& table, const LookupOptions& options) {
  // Built before the order is changed and before the scope, so the order is put back last, on
  // every return.
  const OrderGuard order(table);
  if (options.order > 0) table.setOrder(options.order);
  RecordScope scope(table, options.key);
  const std::uint32_t start = table.recno();
  const bool startInScope = scope.inScope();
  if (!scope.toFirst()) {
    table.goTo(start);
    return 3;
  }
  const std::uint32_t firstMatch = table.recno();
  const bool totals = options.countBlock.isBlock() && options.totalBlock.isBlock();
  int count = 1;
  int width = static_cast<int>(rowText(options.rowBlock).size());
  if (totals) xbase::evalBlock(options.countBlock);
  // With totals the walk goes on to the last match, because the count block has to run on each
  // one; the first was handled above. Of 40 matches without totals, it stops at a count of 19.
  while ((totals || count < kCountLimit) && scope.step(1)) {
    ++count;
    width = std::max(width, static_cast<int>(rowText(options.rowBlock).size()));
    if (totals) xbase::evalBlock(options.countBlock);
  }
  const std::string totalLine = totals ? std::string(xbase::evalBlock(options.totalBlock).strOr("")) : std::string();
  // The list opens on the caller's record if that is a match. With a single match both choices are
  // the same record, so result 2 leaves the table on it, which MYDBCHOOSE relies on.
  table.goTo(startInScope ? start : firstMatch);
  if (count == 1 && !options.showSingle) return 2;

  const int rows = std::min(kMaxRows, count);
  const bool search = options.searchWidth > 0;
  DialogOptions dialogOptions;
  dialogOptions.title = options.title;
  dialogOptions.header = options.heading;
  dialogOptions.alignment = Alignment::Left;
  // A blank row separates the total line from the list: 5 rows take offsets 0 to 4, the total
  // stands at 6 and the height is 7.
  DialogWindow dialog(console, {}, rows + 1 + (totalLine.empty() ? 0 : 1), width + 2, dialogOptions);
  const Rect area = dialog.window().toScreen(dialog.itemArea());
  if (!totalLine.empty()) dialog.window().write(dialog.itemArea().top + rows + 1, dialog.itemArea().left, totalLine,
                                                console.colors().standard);
  console::ColorSpec colours = roleColours(role::Message);
  colours.enhanced = roleAttr(role::Input);
  console.colors() = colours;

  PickListOptions list;
  list.rect = Rect{area.top, area.left, area.top + rows - 1, area.right};
  list.framed = false;
  list.paint = [&](int row, char, bool) {
    std::string text = rowText(options.rowBlock);
    text.resize(static_cast<std::size_t>(list.rect.width() - 1), ' ');
    console.screen().write(row, list.rect.left + 1, text, console.colors().standard);
  };
  list.highlightColours = console::ColorSpec{colours.enhanced, colours.enhanced, colours.border, colours.background,
                                             colours.unselected};
  if (search) {
    list.search = true;
    list.searchPrefix = options.searchPrefixBlock.isBlock() ? rowText(options.searchPrefixBlock) : options.key;
    // The prefix uses up part of the search width: width 10 with key "AB" leaves 8 characters, and
    // a prefix that fills the width still leaves 1.
    list.searchLength = std::max(options.searchWidth - static_cast<int>(list.searchPrefix->size()), 1);
    list.searchColumn = area.left - 2 + options.searchColumn;
    list.searchAsTyped = options.searchAsTyped;
  }
  if (options.extraKeyBlock.isBlock()) list.tab = [&] { xbase::evalBlock(options.extraKeyBlock); };
  const int chosen = pickList(console, scope, list);
  if (chosen != 1) table.goTo(start);
  return chosen == 1 ? 1 : 0;
}

LookupOptions lookupOptionsOf(const xbase::Args& args, std::size_t first) {
  const auto a = [&](std::size_t i) { return args[first + i]; };
  LookupOptions options;
  options.rowBlock = a(0);
  options.heading = std::string(a(1).strOr(""));
  options.order = static_cast<int>(a(2).numOr(0));
  options.key = a(3).isText() ? a(3).str() : std::string();
  options.title = std::string(a(4).strOr(""));
  options.countBlock = a(5);
  options.totalBlock = a(6);
  options.searchWidth = static_cast<int>(a(7).numOr(0));
  options.searchColumn = static_cast<int>(a(8).numOr(0));
  options.searchPrefixBlock = a(9);
  options.showSingle = a(10).logicalOr(false);
  options.extraKeyBlock = a(11);
  return options;
}

namespace {

// The lookup on the current work area; nullopt without a console or table.
std::optional<int> lookupOnCurrentArea(const xbase::Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* table = xbase::context().extension<table::WorkAreas>().currentTable();
  // No result stays distinct from the 0 of Esc: MYDBLIST turns it into 3, MYDBCHOOSE into 0.
  if (console == nullptr || table == nullptr) return std::nullopt;
  return lookupList(*console, *table, lookupOptionsOf(a));
}

}  // namespace

void registerLookupFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("MYDBLIST", [](xbase::Args& a) { return Value(lookupOnCurrentArea(a).value_or(3)); }, Reach::Program);
  table.add("MYDBCHOOSE", [](xbase::Args& a) {
    const auto result = lookupOnCurrentArea(a);
    table::Table* current = xbase::context().extension<table::WorkAreas>().currentTable();
    return Value(result && (*result == 1 || *result == 2) && current ? static_cast<double>(current->recno()) : 0.0);
  }, Reach::Program);
}

}  // namespace gm::screen
