// The field checks shared by the card forms (and by the stocktaking and
// repricing lines that reuse them): the index of a product card (F_KA1,
// with the character check ZNAKIOK), the warehouse code (F_KAMAG), the
// index of a stock card (F_KA4 and F_KM_SWW), the key of a stock card
// (F_KA6) and the check before a stock card is written (KONTRKA).
//
// Product lookups lift the goods filter of the products table for their
// look and put it back with the record; duplicates are sought in the
// table, so a second workstation's card added meanwhile is found (the
// write re-checks under its lock, card_write.cpp). Messages and questions
// go through the dialog port. Needs the card register's tables open (the
// products as "KC", the stock cards as "KM"); one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// ZNAKIOK: the message of an index holding a blank, a double quote or an
// apostrophe; none when it holds none.
std::optional<std::string> indexCharacterRefusal(std::string_view index);

// F_KA1: the index of a product card, unique among the products (also
// the services) - in another record, or at all while adding.
bool checkProductIndex(std::string_view index, bool adding);

// F_KAMAG: the code right-aligned to the warehouse width; false when the
// warehouse check of the documents refuses it.
bool checkWarehouseCode(std::string& code);
// F_KAMAG on the warehouse code in a buffer (R_MAGAZYN), stored back aligned.
bool checkWarehouseCodeIn(const std::string& buffer);

// F_KA6: no other stock card of the warehouse and index (none at all
// while adding).
bool checkStockCardKey(std::string_view warehouse, std::string_view index, bool adding);

// What a stock card's index check found.
enum class ProductLookup { Found, Missing, Service };

// F_KA4: the product of the index in R_SWW; when found (and `copy`), its
// names, units and factors go into the buffers (and, under valuation "E",
// its card price). A missing product is told and accepted, a service is
// refused.
ProductLookup lookUpCardProduct(bool copy);

// F_KM_SWW: the index of a stock card in its form; a missing product may
// be added through the quick product form, a service is refused, and a
// new card must not repeat a warehouse's card.
bool checkStockCardIndex(bool adding);

// KONTRKA: the product of the card locked for the write (its record
// number in `product`); a missing product is offered to the quick product
// form. False when the card must not be written.
bool checkBeforeCardWrite(std::uint32_t& product);

// ZNAKIOK, F_KA1, F_KAMAG, F_KA4, F_KA6, KONTRKA, F_KM_SWW.
void registerCardValidatorFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
