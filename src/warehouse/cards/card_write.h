// The check before a card is written (slot 9 of the register, SPFUN) and
// the write (slot 6, KAZAPI) of the card register "KA".
//
// Product cards: a changed index re-keys every record of the product
// (index_rename.h) or is refused and the old index kept; the product's
// stock cards take its base unit, which cannot change while the product
// holds stock.
// Stock cards: before the write the key is checked again, the product
// card is locked (KONTRKA) and, for a card moved to another warehouse or
// index, the products, stock cards and lots are locked whole - a lock not
// had abandons the write. The write then moves the product's figures: the
// opening balance's stock and re-averaged price (KONTRB), a changed card
// price, a moved card's stock from one product to the other, and the
// lots and reservations of a moved card.
//
// Two workstations adding the same key: the check before the append
// cannot see the other's card, so the write checks again once its own
// record holds the key; of two such records the one with the lower record
// number stays and the other is deleted with the duplicate message.
//
// Crash: the product card and the side records are written after the
// card's own record in one hook; a card interrupted between them keeps its
// figures and its product's must be checked by the card checks of the
// maintenance menu. Locks taken by the check are released by the write,
// or by the next check. Needs the card register's tables; one thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}
namespace gm::table {
class Table;
}

namespace gm::cards {

// SPFUN: false (the write abandoned) after Esc or a refused check.
bool checkCardBeforeWrite(bool adding);

// KAZAPI: the buffers into the locked record in hand, with the changes
// above.
void writeCard(bool adding);

// Whether another record of the order holds the key of the record in
// hand (two workstations wrote one key): the record in hand is to go
// (dropDuplicate: blanked, deleted and the message shown). A record just
// added checks against every other one, since the other workstation may
// have appended first and written its key last (in a close race both
// are refused, never both kept); a changed key of an existing record only
// against those of a lower number.
enum class DuplicateOf { Any, Earlier };
bool duplicateHeld(table::Table& t, int order, const std::string& key, DuplicateOf which);
void dropDuplicate(table::Table& t, std::string_view utf8Message);

// KAZAPI.
void registerCardWriteFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
