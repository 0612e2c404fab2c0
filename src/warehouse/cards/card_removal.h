// The deletion of product cards and stock cards by hand (the register's
// delete check) and of empty stock cards in bulk, with every record that
// refers to a deleted card: its delivery lots, reservations for other
// purposes (KMR), and for a product also its history notes (HP),
// substitute pairs in both directions (SUBI) and barcodes (KKRES).
//
// A card is kept - with a message and every record unchanged - while it
// is locked by a stocktaking or a repricing, holds stock or period
// quantities, holds reservations of working documents (REZWZ, REZPZ),
// had turnover posted into a later month (WSK_OBR) or has approved or
// archived positions of the year (the turnover test). Everything to be
// deleted is locked first; when one record cannot be locked nothing is
// deleted. The product's own stock is tested before any of its cards.
//
// Crash: the records referring to a card are deleted first and the card
// itself last (by the register, or by removeEmptyStockCard), so a card
// whose deletion was cut short is still there and deleting it again
// finishes the work. Acts on the catalogue's tables of the current
// context, which it opens unless they are open; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

inline constexpr int kSubstitutesTable = 48;
inline constexpr int kCardReservationsTable = 84;
inline constexpr int kHistoryTable = 89;
inline constexpr int kBarcodesTable = 90;

enum class CardMode { Cards, OpeningBalance };  // A_DO "KA", "BO"

struct RemovalSettings {
  CardMode mode = CardMode::Cards;
  bool lots = false;      // valuation "R": the cards' lots go with them
  std::string year;       // two digits: the year the turnover test looks at
  int priceDecimals = 2;  // A_ROU2
};

// The first reason a card may not be deleted by its own fields, in the
// order the messages are told; none when the fields allow it.
std::optional<std::string> stockCardHold(const StockCard& card);

// BRAKOBR: an approved position of the card dated in 20YY or later and
// posted in a month of YY or earlier, or an archived one posted then.
bool cardHasTurnover(const StockCard& card, std::string_view year);

// The product card's delete check: its stock cards (with their lots and
// reservations), history, substitutes and barcodes deleted; the refusal
// message when nothing was. The product card itself is the caller's.
std::optional<std::string> removeProductDependents(const ProductCard& product, const RemovalSettings& settings);

// The stock card's delete check: in the opening balance its product
// takes the card's stock and price out; its lots and reservations are
// deleted. The card itself is the caller's.
std::optional<std::string> removeStockCardDependents(const StockCard& card, const RemovalSettings& settings);

// DELKAR: the stock card of the key deleted with its reservations when it
// is empty, unlocked, without turnover of the year and - under lot
// valuation - without lots; false when it stays.
bool removeEmptyStockCard(std::string_view warehouse, std::string_view index, const RemovalSettings& settings);

}  // namespace gm::cards
