// The records of a table whose texts hold a fragment the user typed, shown
// in a pick list over a temporary index: the products by a fragment of
// their names (SZUKCZN) and the customers by a fragment of their name
// lines (SZUKFRNAZWY).
//
// The fragment is compared in code as a value, never put into the index's
// condition text. The index file gets a fresh name in the table's
// directory (createTemporary: two users on one directory never build or
// erase each other's), and it is erased however the list ends, after the
// table's own orders are given back.
//
// Needs the console; the table must be open in the current context. One
// thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/table/table.h"

namespace gm::screen {

// "Podaj fragment nazwy": up to `width` characters, upper case; the text
// trimmed ("" after Esc or when nothing was typed).
std::string askNameFragment(console::Console& console, int width);

struct FragmentSearch {
  std::string key;                  // the temporary index's key expression
  std::vector<std::string> fields;  // the fields whose upper-case text may hold the fragment
  std::string heading;              // PL852, shown above the list
  console::Rect rect;               // the list's rows and columns
  std::function<std::string()> row;  // the current record's row text, painted from the list's second column
  std::string filePrefix;           // of the temporary index's name
};

// The matching records in a pick list. True when one was chosen (it is
// current); otherwise the record the table was on is current again.
bool pickByFragment(console::Console& console, table::Table& table, const std::string& fragment,
                    const FragmentSearch& search);

}  // namespace gm::screen
