/*
 * Shows one pick list over a table and hands the chosen record to the caller's callback, with the
 * order, record and field helpers this needs. `runTableList` first saves the orders and the
 * record, then sets the order or builds a filtered one, and only then applies the scope and the
 * start key. Its guards end in reverse order of declaration: the temporary order goes first, then
 * the record and the former orders come back, and a table opened here is released last.
 */
#include "warehouse/documents/lookups/table_lists.h"

#include <algorithm>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/orders_kept.h"
#include "library/catalogue/temporary_names.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/screen/pick_list.h"
#include "library/screen/record_scope.h"
#include "platform/console/keys.h"
#include "platform/native/file_names.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

// The record of a table the list moves in, given back at the end.
class RecordKept {
 public:
  // A table at its end has no record to return to, so 0 is kept for it and passed to `goTo`.
  explicit RecordKept(table::Table& t) : table_(t), recno_(t.eof() ? 0 : t.recno()) {}
  ~RecordKept() { table_.goTo(recno_); }
  RecordKept(const RecordKept&) = delete;
  RecordKept& operator=(const RecordKept&) = delete;

 private:
  table::Table& table_;
  std::uint32_t recno_;
};

}  // namespace

TabKeysToTheList::TabKeysToTheList() {
  if (console::Console* console = console::currentConsole())
    off_.emplace(console->keyboard(), std::vector<int>{console::key::Tab, console::key::ShiftTab, console::key::CtrlTab});
}

FilteredOrder::FilteredOrder(table::Table& t, const std::string& key, std::function<bool()> keep) : kept_(t) {
  const std::string& table = t.path();
  const std::size_t slash = table.find_last_of('/');
  // The file is made in the table's own directory: the path "data/x.dbf" gives "data/", and a path
  // without a slash gives "".
  catalogue::TemporaryFile file =
      catalogue::createTemporary(slash == std::string::npos ? std::string() : table.substr(0, slash + 1), ".ntx", "$pd", 5);
  // Closed before `createOrder` builds the order under the same name.
  file.file.close();
  path_ = file.stem + ".ntx";
  table::OrderSpec spec(path_, key);
  // The test takes no argument and reads the table's current record, so whatever it captures by
  // reference must outlive the order.
  spec.forTest = std::move(keep);
  t.createOrder(spec);
}

FilteredOrder::~FilteredOrder() {
  // The former orders come back first, so the table no longer uses the file when it is removed.
  kept_.restore();
  native::removeFile(path_);
}

void putLookupValue(std::string_view variable, const xbase::Value& chosen) { putBuffer(variable, chosen); }

xbase::Value fieldValue(table::Table& t, std::string_view name) {
  const int index = t.layout().find(name);
  return index < 0 ? xbase::Value() : t.field(index);
}

std::string fieldText(table::Table& t, std::string_view name) {
  const int index = t.layout().find(name);
  return index < 0 ? std::string() : std::string(t.field(index).strOr(""));
}

// A missing field gives 0 just as a stored zero does; a caller that must tell them apart needs
// `fieldValue`.
double fieldNumber(table::Table& t, std::string_view name) {
  const int index = t.layout().find(name);
  return index < 0 ? 0 : t.field(index).numOr(0);
}

bool fieldLogical(table::Table& t, std::string_view name) {
  const int index = t.layout().find(name);
  return index >= 0 && t.field(index).logicalOr(false);
}

int runTableList(const TableList& list) {
  console::Console* console = console::currentConsole();
  std::optional<catalogue::TableUse> use;
  if (list.opened == nullptr) use.emplace(list.table, "");
  table::Table* const opened = list.opened != nullptr ? list.opened : use->get();
  if (console == nullptr || opened == nullptr) return 0;
  table::Table& t = *opened;
  catalogue::OrdersKept orders(t);
  const RecordKept record(t);
  t.setOrder(list.order);
  std::optional<FilteredOrder> filtered;
  if (list.filter)
    filtered.emplace(t, list.filterKey.empty() ? t.orderDefinition(list.order).keyExpression : list.filterKey,
                     [&] { return list.filter(t); });
  screen::RecordScope scope(t, list.prefix);
  if (list.start.empty()) scope.home();
  else t.seek(xbase::Value(list.start), true, false);
  screen::PickListOptions options;
  options.rect = list.rect;
  options.heading = list.heading;
  options.search = list.searchLength > 0;
  options.searchLength = list.searchLength;
  options.tabResult = list.tabResult;
  const int width = list.rect.right - list.rect.left + 1;
  options.linesPerRecord = list.linesPerRecord;
  options.paint = [&](int row, char, bool highlighted) {
    if (list.paint) return list.paint(t, row, highlighted);
    const std::string text = list.row(t);
    std::size_t from = 0;
    for (int line = 0; line < list.linesPerRecord; ++line) {
      // The last part has no line break and ends at the text's end. "AB\nC" over three lines gives
      // "AB", "C" and an empty part, which is still padded to the full width and so clears its
      // line.
      const std::size_t end = std::min(text.find('\n', from), text.size());
      const std::string part = from < text.size() ? text.substr(from, end - from) : std::string();
      console->screen().write(row + line, list.rect.left,
                              catalogue::padded(part, static_cast<std::size_t>(width)).substr(0, static_cast<std::size_t>(width)),
                              screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
      from = end + 1;
    }
  };
  // Declared outside the condition so that the title row is given back only after the list has
  // ended.
  std::optional<console::ScreenRegionGuard> titleKept;
  if (!list.title.empty()) {
    titleKept.emplace(console->screen(), console::Rect{list.titleRow, 0, list.titleRow, console::Screen::kCols - 1});
    console->screen().write(list.titleRow, list.titleCol, list.title, screen::roleAttr(screen::role::Message));
  }
  const int result = screen::pickList(*console, scope, options);
  if (result == 1) list.chosen(t);
  return result;
}

}  // namespace gm::documents
