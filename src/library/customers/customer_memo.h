// NOTES: the memo of the current record of a customer table (the customer's
// description, the text of a conversation or a contact) edited under a
// title on row 13, in a box from row 14 to 23 with the hint "Ctrl+W -
// wyjscie z zapisem, Esc - rezygnacja. ". Saved with Ctrl+W, the record is
// locked (a failed lock asks "Treść nie zapisana.;Czy próbować ponownie ?"),
// the change register records the memo's change and the memo is stored;
// Esc changes nothing. The screen is put back.
//
// Needs the console and the table open under the alias; one thread.
#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace gm::customers {

// True when the memo was saved.
bool editRecordMemo(console::Console& console, std::string_view alias, std::string_view field, std::string_view title);

}  // namespace gm::customers
