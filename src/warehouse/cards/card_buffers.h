// The edit buffers of the card register (kind "KA"): public variables
// R_ + field name that the start routine declares, the prepare hook fills
// from the product card or stock card in hand (a stock card's names and
// units come from its product), the blank hook clears for adding, the form
// edits and the write hook stores. Also the rates shown beside the tax and
// margin codes (R_STOPAV ...) and the reserved quantity R_STANREZ.
//
// KASTART, KAUST, KAKAS. The table in hand is AKC ("KC" products, "KM"
// stock cards) in the current work areas; the products table is open
// (catalogue 71) whichever it is. Reads the parameters MKCPOWT, MKCKONMAT,
// MEMZMCEN and the mode A_DO. One thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/table/table.h"
#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

enum class CardTable { Products, StockCards };

// The table of the register in hand (AKC).
CardTable registerTable();
// The register is in the opening balance (A_DO "BO").
bool openingBalanceMode();

// KASTART: the buffers declared, NZ := the table's alias, R_WYR "M", page 1.
void startCardBuffers();
// KAUST: the buffers from the current record (`adding`: with today's
// date, the default VAT code and the new level flags).
void prepareCardBuffers(bool adding);
// KAKAS: the buffers of a new card (the description of the previous one
// kept under MKCPOWT, or as asked).
void blankCardBuffers();
void blankCardBuffers(bool keepDescription);

// The buffers, their rates and the register's switches (AKC, NZ, F ...)
// declared private to the routine in hand, so that a form run from inside
// another register leaves that register's own buffers as they were.
void declarePrivateCardBuffers();
// The five rates from the codes in the buffers.
void lookUpRates();

// The product-card fields the product form edits, written from the
// buffers into the current record of `products` (the package quantity by
// its box, the level flags only for a new card).
void writeProductBuffers(table::Table& products, bool adding);

// The reserved quantity the form shows (R_STANREZ), and a stock card's
// other purposes' reservation R_REZIN, read again after the reservations
// register changed them.
void refreshReservedBuffers();

// The buffers as typed records, for the rules of the write.
ProductCard productOfBuffers();
StockCard stockCardOfBuffers();

// The default VAT code: the last VAT code marked default in the rate
// codes (two blanks when none).
std::string defaultVatCode();

// KASTART, KAUST, KAKAS, KODVAT23.
void registerCardBufferFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
