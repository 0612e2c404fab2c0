/*
 * Decides whether a position that moves stock may be saved, for transfers and for inventory
 * differences. The document kind picks the check. Both checks test for a negative price first and
 * stop there when the unit keeps no stock cards; then they look at the cards, compare the price
 * where the valuation method asks for it, and last work out the stock the movement would leave. A
 * shortage is put to the user as a question, the other failures are refused at a field.
 */
#include "warehouse/documents/movement_checks.h"

#include <optional>
#include <string>

#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/position_checks.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;

// The unit of the buffers keeps stock cards (MEMK + unit "T").
bool unitKeepsCards() { return switchOn("MEMK" + trimmedValue("R_WYR")); }

// Only the exact text "N" refuses negative stock; any other value, an empty one included, allows
// it.
bool negativeStockRefused() { return textValue("MEMSTUJ") == "N"; }

std::string missingIn(std::string_view warehouse) {
  return polish("Brak towaru w ") + unitName(textValue("R_WYR")) + " " + trimmed(warehouse);
}

// SP_DMM.
bool checkTransfer() {
  const double quantity = numberValue("R_ILOSC");
  if (numberValue("R_CENA") < 0) return refuseAtField(polish("Cena wydania nie może być ujemna"), "R_CENA");
  if (!unitKeepsCards()) return true;
  const bool issuing = currentSign() != '+';
  // When this is false, missing cards and shortages pass, but the price test below still applies.
  const bool strict = negativeStockRefused() && issuing;
  const std::string warehouse = textValue("R_MAGAZYN"), counter = textValue("R_MAG1");
  const std::optional<cards::StockCard> from = stockCardIn(warehouse);
  if (!from && strict && quantity > 0) return refuseAtField(missingIn(warehouse), "R_ILOSC");
  if (from && valuationMethod() == 'E' && numberValue("R_CENA") != from->price)
    return refuseAtField(wrongPriceText("Błędna cena wydania.", from->price), "R_CENA");
  const std::optional<cards::StockCard> to = stockCardIn(counter);
  if (!to && strict && quantity < 0) return refuseAtField(missingIn(counter), "R_ILOSC");
  if (!strict) return true;
  // The side that loses stock: the issuing card, or the receiving one when
  // the quantity is negative.
  const double fromStock = from ? from->stock : 0;
  // With 10 in the issuing warehouse and 3 in the receiving one, quantity 12 would leave the first
  // at -2, so the shortage is reported against its 10. Quantity -5 leaves the first at 15, so the
  // receiving side is tested instead: 3 - 5 = -2.
  const bool fromHolds = fromStock - quantity >= 0;
  const double stock = fromHolds ? (to ? to->stock : 0) : fromStock;
  const double after = fromHolds ? stock + quantity : fromStock - quantity;
  if (after >= 0) return true;
  return shortageAccepted(polish("Brak towaru. Stan aktualny ") + shownAmount(stock, quantityDecimals()));
}

// SP_DIN.
bool checkInventoryMovement() {
  const double quantity = numberValue("R_ILOSC");
  if (numberValue("R_CENA") < 0) return refuseAtField(polish("Cena nie może być ujemna"), "R_CENA");
  if (!unitKeepsCards()) return true;
  const std::string warehouse = textValue("R_MAGAZYN");
  const std::optional<cards::StockCard> card = stockCardIn(warehouse);
  const bool out = currentSign() == '-';
  // A negative quantity going out brings stock in, so it needs no card. Past this block the card
  // is present whenever `out` is true, which the price test relies on.
  if (out && !card) {
    if (quantity < 0 || !negativeStockRefused()) return true;
    return refuseAtField(missingIn(warehouse), "R_ILOSC");
  }
  const char method = valuationMethod();
  if (out && (method == 'S' || method == 'E') && numberValue("R_CENA") != card->price)
    return refuseAtField(wrongPriceText("Błędna cena.", card->price), "R_CENA");
  const double stock = card ? card->stock : 0;
  const double after = out ? stock - quantity : stock + quantity;
  if (!negativeStockRefused() || after >= 0) return true;
  return shortageAccepted(polish("Brak towaru. Stan w ") + trimmedValue("R_WYR") + " " + trimmed(warehouse) + ": " +
                          shownAmount(stock, quantityDecimals()));
}

}  // namespace

bool checkMovementSides() {
  // Without a kind the document is treated as a PZ, which passes.
  switch (currentKind().value_or(DocumentKind::PZ)) {
    case DocumentKind::MM: return checkTransfer();
    case DocumentKind::IN: return checkInventoryMovement();
    default: return true;
  }
}

}  // namespace gm::documents
