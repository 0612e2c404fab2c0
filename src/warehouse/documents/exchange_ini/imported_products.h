// What an imported document (an exchange file, an external pair, a data
// collector's line) may add to the product side: a product card for an
// index the product file lacks, through the quick product form (KCDOPN)
// preset with what the document says of the product; the VAT code of such
// a card matched by its rate; the group of a card that has none; and the
// barcodes of the positions the barcodes table lacks.
//
// The form needs the console and is run before the document's unit of
// work begins, so no question waits while a number or a lock is held. The
// card-side writes after a document are informative and never undo it.
// Acts on the current context's work areas (given back); one thread.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gm::documents {

// What a document says of a product it names.
struct NewProduct {
  std::string index, name, secondName, unit, pkwiu;  // SWW, NAZWA, NAZWA1, JEDNMIARY, SWW_KU
  std::string vatCode;                               // K_VAT
  double vatRate = 0;
  std::string kind, group, supplier;                 // RODZT, SIGP, DOSTAWCA
  bool reverseCharge = false, splitPayment = false;  // VATOO, WSK_MPP
  std::string notes, cnCode, gtu;                    // UWAGI_SK, KODCN, GTU
};

// Whether the product file has a card of the index.
bool productExists(const std::string& index);

// A name given whole split into the card's two name lines at the width of
// the product's NAZWA.
std::pair<std::string, std::string> splitProductName(const std::string& whole);

// The quick product form in add mode preset with the product; true when
// the card was written (false at once without a console).
bool addProductCard(const NewProduct& product);

// The VAT code for a card made from a document: its own code when the
// rate codes table gives it the document's rate, else the first VAT code
// with that rate; none when no code has it.
std::optional<std::string> vatCodeOfRate(const std::string& code, double rate);

// Sets the card's group (SIGP) when the card has none and `group` is not
// empty; true when it was written.
bool setGroupWhenMissing(const std::string& index, const std::string& group);

// Records each (index, barcode) the barcodes table lacks; a barcode the
// table holds for another index is reported and left. The report lines
// are appended to `report`.
void recordBarcodes(const std::vector<std::pair<std::string, std::string>>& indexAndBarcode,
                    std::vector<std::string>& report);

}  // namespace gm::documents
