// ARVOABROWSE: the rows of an array in a list window, as the table list
// shows records (list_window.h). A column's expression is an element
// number of the row (or a block called with the row); the search column's
// element is sought from the current row down, then up, then from the
// first row ("Brak szukanej wartosci." when no row begins with the text).
// Key handlers {key, block} run with the current row and the end flag by
// reference; a handler that sets the flag ends the list on its row.
//
// Needs the console; one thread.
#pragma once

#include "library/screen/list_window.h"

namespace gm::screen {

struct ArrayListOptions : ListOptions {
  xbase::Value keyHandlers;  // {{key, block}, ...}
};

struct ArrayListResult {
  int chosen = 0;    // the row chosen, 0 after Esc, -1 after Ctrl+Enter
  int position = 0;  // the row the list ended on
};

ArrayListResult browseArray(console::Console& console, const xbase::Value& rows, const ArrayListOptions& options);

}  // namespace gm::screen
