// A product's index changed on its product card (in the opening balance,
// where the index can be edited): every record keyed by the index takes
// the new one - the stock cards, their delivery lots, the reservations for
// other purposes, the history notes, the substitute pairs (on either side)
// and the barcodes. Document positions are never rewritten: a product
// that has working, approved or archived positions keeps its index.
//
// All the records are locked before any is changed; when one cannot be
// locked nothing changes ("Nie można zmienić indeksu w KC"). The product
// card itself is the caller's, written after this returns.
//
// Crash: the records are re-keyed one table after another and the product
// card last, so a rename cut short leaves the product on its old index
// with some records already on the new one; changing the index to the same
// new value again re-keys the rest. Acts on the catalogue's tables of the
// current context; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::cards {

// The refusal message, or none when every record holds the new index.
std::optional<std::string> renameProductIndex(std::string_view oldIndex, std::string_view newIndex);

}  // namespace gm::cards
