// DKDEL2: the deletion of empty stock cards in bulk - from the card menu
// (interactive: a warehouse and an index range at a time, until Esc) and
// from the year close (one pass over every card). A card goes when
// removeEmptyStockCard (card_removal.h) allows it; each deleted card is
// listed in the work-message table, shown at the end.
//
// Requires rights level 3. Runs with the non-exact text comparison,
// giving the session's setting back at the end. Needs the console for
// the interactive run; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The number of cards deleted.
int deleteEmptyStockCards(bool interactive);

// DKDEL2, DELKAR.
void registerBulkCardDeletionFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
