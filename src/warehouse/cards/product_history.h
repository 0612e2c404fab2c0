// HIPRO, the history of a product: dated notes (HP, "HIPRO.DBF", made when
// missing) with a short description, a symbol and a full text, in a
// register on rows 16 to 22 under the frame " HISTORIA PRODUKTU", scoped to
// the index of the product card the card register stands on. F2 (NOTESE)
// edits the full text of the note in hand with the memo editor; the
// register's print action is SWHP (product_history_report.h).
//
// Opened from the card's form (F8 while the card is added or updated) it
// starts with a new note, of the index typed in the form when the card is
// new. While the history runs the card register's hot keys give way to
// the history's (A_ZB "HP") and the function-key legend follows; both come
// back when it ends, with the screen and the work areas. Needs the
// console; one thread.
#pragma once

#include <string>

#include "library/changes/change_register.h"
#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

inline constexpr int kProductHistoryTable = 89;

struct HistoryNote {
  std::string index;  // SWW
  xbase::Date date;   // DATA
  std::string brief;  // SKROT
  std::string symbol;  // SYMB
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("DATA", r.date), f("SKROT", r.brief), f("SYMB", r.symbol);
  }
};

// RZ_HP: the change register's rows of a note - a changed date, short
// description or symbol under "DATA  ", "SKROT " and "SYMB " (operation
// 'A'), the "SKASOWANO" row holding the note's short description ('K').
changes::ChangeList historyChangeRows(const changes::ChangeList& changed, char operation, const std::string& brief);

// HIPRO, NOTESE and the hooks of the register suffix "HP".
void registerProductHistoryFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
