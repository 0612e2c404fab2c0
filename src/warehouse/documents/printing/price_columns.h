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
// percent and amount; 5 that with VAT. Other codes (the card's price kinds)
// give 0 here. Amounts with VAT are rounded to the grosz.
//
// Pure.
#pragma once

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

double positionPrice(char code, const DocumentPosition& position, double vatPercent);

}  // namespace gm::documents
