/*
 * Shows a variable as the text of its table record and lets the user replace it from a list of
 * records. Display and editing both start with onVariablesRecord, which may change order and
 * record, so each sets its guards first. Editing then switches to the list order, wraps the prefix
 * range in a scope and lets pickNearField size, place and run the list. The choice comes back as
 * the table's current record, so the key block must be evaluated while the guards still hold.
 */
#include "library/screen/table_drop_down.h"

#include <algorithm>

#include "library/screen/dialog_window.h"
#include "library/screen/form_objects.h"
#include "library/screen/kit_support.h"
#include "library/screen/pick_list.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"

namespace gm::screen {

namespace {

using xbase::Value;

constexpr int kMaxRows = 10;
constexpr int kLastRow = 24;

std::string textOf(const Value& block) { return block.isBlock() ? std::string(xbase::evalBlock(block).strOr("")) : ""; }

// The table on the variable's record, or on the first of the range; false
// when the range is empty.
bool onVariablesRecord(table::Table& table, const TableDropDown& list) {
  const Value value = list.variable.get();
  if (list.displayOrder > 0) table.setOrder(list.displayOrder);
  // The prefix goes before the variable's value, so keys of the display order must begin with it
  // too. A variable that is not text skips the seek and falls to the first record of the range.
  if (value.isText() && table.seek(Value(list.prefix + value.str()), false, false)) return true;
  if (list.listOrder > 0) table.setOrder(list.listOrder);
  RecordScope range(table, list.prefix);
  return range.toFirst();
}

}  // namespace

std::string tableDropDownDisplay(table::Table& table, const TableDropDown& list) {
  const OrderGuard order(table);
  const RecordGuard record(table);
  return "[" + (onVariablesRecord(table, list) ? textOf(list.textBlock) : std::string()) + "]v";
}

bool pickNearField(console::Console& console, RecordScope& range, FormField& field,
                   const std::function<std::string()>& rowText) {
  table::Cursor& table = range.records();
  const std::uint32_t current = table.recno();
  int rows = 0;
  int width = 1;
  // Walks up to 10 records to size the window; the width starts at 1, so blank texts still give a
  // column.
  if (range.toFirst()) {
    do {
      ++rows;
      width = std::max(width, static_cast<int>(rowText().size()));
    } while (rows < kMaxRows && range.step(1));
  }
  table.goTo(current);
  if (rows == 0) {
    console.beep();
    return false;
  }
  if (!range.inScope()) range.home();
  const console::Window window = console.window();
  const int fieldRow = window.area().top + field.get->row();
  DialogOptions options;
  const int height = rows + 2;
  // A field on row 10 with 5 records needs 7 rows: 10 + 7 stays within 24 and the window opens at
  // row 11. On row 20 the sum is 27, so it opens at 13 and ends at 19, just above the field.
  options.row = fieldRow + height > kLastRow ? fieldRow - height : fieldRow + 1;
  options.col = window.area().left + field.get->col();
  options.alignment = Alignment::Left;
  options.fitted = true;
  DialogWindow dialog(console, {}, rows, width + 1, options);
  PickListOptions pick;
  pick.rect = dialog.window().toScreen(dialog.itemArea());
  pick.framed = false;
  pick.startRow = rows / 2;
  pick.paint = [&](int row, char, bool) {
    std::string text = rowText();
    // Only the first 10 records were measured, so a longer text further down is cut to the width;
    // shorter ones are padded to overwrite what the row showed before.
    text.resize(static_cast<std::size_t>(width), ' ');
    console.screen().write(row, pick.rect.left + 1, text, console.colors().standard);
  };
  return pickList(console, range, pick) == 1;
}

void editTableDropDown(console::Console& console, table::Table& table, const TableDropDown& list, FormField& field) {
  const OrderGuard order(table);
  const RecordGuard record(table);
  if (!onVariablesRecord(table, list)) {
    console.beep();
    return;
  }
  // The record may have been found in the display order; the scope must walk the list order, so
  // that is set before the scope is built.
  if (list.listOrder > 0) table.setOrder(list.listOrder);
  RecordScope range(table, list.prefix);
  if (pickNearField(console, range, field, [&] { return textOf(list.textBlock); })) {
    const Value key = xbase::evalBlock(list.keyBlock);
    list.variable.set(key);
    // The field keeps its own value beside the variable, so both get the key.
    field.current = key;
  }
}

void registerTableDropDownFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("DDDBDISPLAY", [](xbase::Args& a) {
    table::Table* current = xbase::context().extension<table::WorkAreas>().currentTable();
    if (current == nullptr) return Value("[]v");
    const TableDropDown list{blockBinding(a[0]), a[1], a[2], static_cast<int>(a[3].numOr(0)),
                             static_cast<int>(a[4].numOr(0)), std::string(a[5].strOr(""))};
    return Value(tableDropDownDisplay(*current, list));
  }, Reach::Program);
  table.add("DDDBEDIT", [](xbase::Args& a) {
    console::Console* console = console::currentConsole();
    table::Table* current = xbase::context().extension<table::WorkAreas>().currentTable();
    FormField* field = fieldOf(a[0]);
    // Without a console, table or field the result is NIL and the variable stays as it was.
    if (console == nullptr || current == nullptr || field == nullptr) return Value();
    const TableDropDown list{blockBinding(a[1]), a[2], a[3], static_cast<int>(a[4].numOr(0)),
                             static_cast<int>(a[5].numOr(0)), std::string(a[6].strOr(""))};
    editTableDropDown(*console, *current, list, *field);
    return Value();
  }, Reach::Program);
}

}  // namespace gm::screen
