// The roll of the card tables at a close: every product card (quantities)
// and, when stock cards are kept, every stock card (quantities and
// values), each with the turnover of its approved positions posted into
// the new month (card_roll.h). The positions are read once, in the order
// of their file, into the turnover of each card they move (only positions
// posted into the new month or later count, so this stays small); then
// the cards are rolled in the order of their files, only the sums that
// changed written, with the orders of a card table set aside while none
// of them reads the sums (orders_aside.h).
//
// The caller holds the card tables exclusively with their file locks and
// has taken the close journal's copies (close_journal.h): a roll stopped
// half-way is undone from them. Reports the card being rolled through
// `progress`. Acts on the current context's tables; one thread.
#pragma once

#include <functional>
#include <string_view>

#include "warehouse/periods/close/card_roll.h"

namespace gm::table {
class Table;
}

namespace gm::periods {

enum class RollKind { Month, Year };

struct RollTables {
  table::Table* products = nullptr;
  table::Table* stockCards = nullptr;  // none when stock cards are not kept
  table::Table* positions = nullptr;   // the approved positions
};

// Called with the table's title ("PRODUKTÓW" / "MAGAZYNOWA") and the index.
using RollProgress = std::function<void(std::string_view table, std::string_view index)>;

void rollCards(RollKind kind, const NewMonth& month, const RollTables& tables, const RollProgress& progress);

}  // namespace gm::periods
