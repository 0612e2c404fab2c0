// The validators of the position form and the stock-card check of its save:
// the position number (F_POZ), the index (F_SWW, with the purchase-price
// proposal F_CENA), the quantity (F_JMIL for an entry unit, the reservable
// stock question REZ_IL, F_IL and the overflow bound GOOD_ZAK), the purchase
// price (UJ_CEN, F_CEN with the lot rules of lot valuation and the maximum
// purchase price) with the price proposals of position_price_defaults.h,
// the sale price, and SP_DP's price and stock rules on the
// stock card.
//
// Each reads the position buffers (R_*) and the header buffers, shows its
// refusal or question through the dialog port and answers whether the field
// may be left. Typed indexes and lots are sought as values. Needs the
// document register's tables; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// A refusal that sends the form back to the field with the buffers kept
// (DP_START, R_WELL false); the text shown unless empty. Answers false.
bool refuseAtField(const std::string& text, std::string_view field);

// The field is being left with Up (the checks that accept that).
bool leftUpwards();

// The product of an index typed into the form: a missing one told (and
// perhaps added, productAddedAfter), a service ("Indeks nie jest towarem")
// or a withdrawn product ("Towar jest wycofany") refused; none then.
std::optional<cards::ProductCard> enteredProduct(std::string_view index);

// The buffers' position brings stock in (a receipt with a positive
// quantity, an issue with a negative one); moves stock out (REZ_IL's
// outgoing movement: sign "+" with a negative quantity, another sign with a
// positive one).
bool receiptInEffect();
bool outgoingInEffect();

// A missing product told with `text`; a user with level 4 may add it
// ("Dopisanie": the quick product card, KCDOPN, when the version has it).
// True when the product was added.
bool productAddedAfter(const std::string& text, std::string_view index);

// The stock card of the buffers' warehouse (or of `warehouse`) and index,
// or of the warehouse and another index.
std::optional<cards::StockCard> bufferStockCard();
std::optional<cards::StockCard> stockCardIn(std::string_view warehouse);
std::optional<cards::StockCard> stockCardOf(std::string_view warehouse, std::string_view index);
// The product card of the index.
std::optional<cards::ProductCard> productOf(std::string_view index);

// A quantity or price as the messages show it (13 wide, trimmed).
std::string shownAmount(double value, int decimals);

// The refusal of a price other than the card's: the text, then
// " Powinna być " and the card's price (13 wide) - left out where the
// price is hidden from the user or `withheld`.
std::string wrongPriceText(std::string_view text, double cardPrice, bool withheld = false);
// The shortage question (text + " Poprawić?", "Tak" preselected): "Nie"
// answers true (saved as it is), "Tak" or Esc send the form back to the
// quantity.
bool shortageAccepted(const std::string& text);

bool checkPositionNumber();        // F_POZ (R_LP)
bool checkIndex();                 // F_SWW (R_SWW), proposing the price
// TAB_JM (R_JEDNW): a unit of the product takes its factor, another opens
// the choice of the product's units (Esc refuses).
bool checkEntryUnit();
// OKNOJM before the entry unit when the units table is kept (MKCTJM): the
// unit chosen there with its factor; false when the field is typed.
bool chooseEntryUnitFromTable();
bool checkEntryQuantity();         // F_JMIL (R_ILOSC1 into R_ILOSC)
bool checkQuantity();              // REZ_IL, F_IL, GOOD_ZAK (R_ILOSC)
bool checkPrice();                 // UJ_CEN, F_CEN, GOOD_ZAK (R_CENA)
bool checkSalePrice();             // UJ_CEN, GOOD_ZAK (R_CENA1)

// SP_DP on the stock card (MEMKM): the card price under fixed prices and
// the stock after the position when negative stock is not allowed.
bool checkAgainstStockCard();

// F_POZ, F_SWW, F_JMIL, REZ_IL, F_IL, F_CEN, UJ_CEN and POK4POLA by name,
// for the forms.
void registerPositionChecks(xbase::FunctionTable& table);

}  // namespace gm::documents
