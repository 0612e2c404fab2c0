// Lookup lists of field values from the current table (MYDBLIST,
// MYDBCHOOSE): the records whose order key begins with a key, shown in a
// dialog window as a pick list of one text per record (the row block's
// value), with the heading above, an optional total line below and
// incremental search. Results: 1 chosen (the record stays current), 2 when
// exactly one record matches and the list is not asked for, 3 when none
// matches, 0 on Esc (the record is put back). The order is put back always.
//
// Needs the current console; the table is the caller's.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "platform/table/table.h"

#include "platform/xbase/functions.h"

namespace gm::screen {

struct LookupOptions {
  xbase::Value rowBlock;  // the text of a record's row
  std::string heading;
  int order = 0;          // 0: the current order
  std::string key;        // the prefix of the listed keys
  std::string title;
  xbase::Value countBlock;  // with the total block: run on every match
  xbase::Value totalBlock;  // its text is the total line
  int searchWidth = 0;      // incremental search when above 0
  int searchColumn = 0;     // from the window's left edge
  bool searchAsTyped = false;  // the search text is not upper-cased
  xbase::Value searchPrefixBlock;
  bool showSingle = false;
  xbase::Value extraKeyBlock;  // run by Tab
};

int lookupList(console::Console& console, table::Table& table, const LookupOptions& options);

// The options of MYDBLIST's arguments (row block, heading, order, key,
// title, count block, total block, search width, search column,
// search-prefix block, show single, extra-key block) from argument `first`.
LookupOptions lookupOptionsOf(const xbase::Args& args, std::size_t first = 0);

// MYDBLIST, MYDBCHOOSE.
void registerLookupFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
