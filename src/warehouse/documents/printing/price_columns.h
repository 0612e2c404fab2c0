// Which prices a document's form shows (RCEDOK) and the price of a
// position for a price code (WYBCEN).
//
// Columns: a WZ of a customer who gets no prices on WZ shows none; PC the
// purchase price and the sale price; IW the purchase price; other kinds
// the parameter MEMF + kind + "C" (+ "1" for PZ and WZ): its first
// character is the code of column 1, its second of column 2, a blank no
// column. A user without rights level 2 sees none while MEMBEZCEN is on.
//
// Codes: the character of code 3 the document's purchase price CENA; 1 the
// sale price CENA1; 2 CENA1 with VAT; 4 CENA1 less the position's discount
// percent and amount; 5 that with VAT; a price kind's symbol (MKCSC1 to
// MKCSC4 and MKCSC6) in upper case the product card's net price of that
// kind, in lower case its gross price - the card holding the kind's price
// gross when its MKCPOBC is "T". Net from gross and gross from net are
// rounded to the grosz; other codes give 0.
//
// Pure.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "warehouse/documents/document_records.h"

namespace gm::documents {

struct PriceColumns {
  char code1 = ' ', code2 = ' ';
  bool column1() const { return code1 != ' '; }
  bool column2() const { return code2 != ' '; }
};

// The parameter naming the kind's columns: "MEMF" + kind + "C" (+ "1").
std::string priceColumnParameter(std::string_view kind);

PriceColumns priceColumns(std::string_view kind, std::string_view parameter, bool customerSeesPrices, bool pricesHidden);

// The card's prices of the five kinds (1, 2, 3, 4, 6) with their symbols
// and whether the card holds each gross.
struct CardPrices {
  std::array<double, 5> prices{};
  std::array<char, 5> symbols{' ', ' ', ' ', ' ', ' '};
  std::array<bool, 5> gross{};
};

double positionPrice(char code, const DocumentPosition& position, double vatPercent, const CardPrices& card = {});

}  // namespace gm::documents
