// One pick list over a table of the catalogue, as most Tab lookups of entry
// show theirs: the table opened for the list unless it is open (and given
// back as it was), the records of an order beginning with a prefix, started
// at a key, optionally filtered, painted as one text per row, with an
// incremental search. The caller reads what it needs of the chosen record
// while the list's table is still positioned on it.
//
// Needs the console; one thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "library/catalogue/orders_kept.h"
#include "library/screen/lookup_keys.h"
#include "platform/console/console.h"
#include "platform/table/table.h"
#include "platform/xbase/value.h"

namespace gm::documents {

// While a lookup's list runs, Tab, Shift+Tab and Ctrl+Tab are the list's
// own keys (its order or its kind changes), not the form's lookup keys: no
// lookup opens another from inside its list. Their bindings come back at
// the end.
class TabKeysToTheList {
 public:
  TabKeysToTheList();

 private:
  std::optional<screen::LookupKeysOff> off_;
};

struct TableList {
  int table = 0;               // catalogue number
  table::Table* opened = nullptr;  // or a table already open (its order and record are given back)
  int order = 1;
  std::string prefix;          // every key listed begins with it
  std::string start;           // the key the list starts at ("" : prefix)
  console::Rect rect;
  std::string heading;
  std::string title;           // written at (titleRow, titleCol) while the list runs
  int titleRow = 0, titleCol = 0;
  int searchLength = 0;        // 0: no incremental search
  std::function<bool(table::Table&)> filter;  // the records listed, in the order's sequence
  std::string filterKey;       // or in the sequence of this key expression
  std::function<std::string(table::Table&)> row;  // "\n" starts the record's next screen line
  // Or a painter of the record's rows from the row given (a row hook).
  std::function<void(table::Table&, int row, bool highlighted)> paint;
  int linesPerRecord = 1;
  std::function<void(table::Table&)> chosen;
  int tabResult = 0;           // when not 0, Tab ends the list with it
};

// A temporary order of a table on the key expression holding only the
// records `keep` admits, controlling while it lives; the table's own
// orders come back and the file goes when it ends.
class FilteredOrder {
 public:
  FilteredOrder(table::Table& t, const std::string& key, std::function<bool()> keep);
  ~FilteredOrder();
  FilteredOrder(const FilteredOrder&) = delete;
  FilteredOrder& operator=(const FilteredOrder&) = delete;

 private:
  catalogue::OrdersKept kept_;
  std::string path_;
};

// 1 when a record was chosen (`chosen` has been called), the tab result
// after Tab, 0 after Esc, for an empty list or a table that cannot be
// opened.
int runTableList(const TableList& list);

// The chosen value into the variable and into the field of the form being
// read that is that variable's, shown there at once.
void putLookupValue(std::string_view variable, const xbase::Value& value);

// A field of the current record (NIL when the table lacks it) and its text.
xbase::Value fieldValue(table::Table& t, std::string_view name);
// The text of a field of the current record ("" when the table lacks it).
std::string fieldText(table::Table& t, std::string_view name);
double fieldNumber(table::Table& t, std::string_view name);
bool fieldLogical(table::Table& t, std::string_view name);

}  // namespace gm::documents
