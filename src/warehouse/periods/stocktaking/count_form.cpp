/*
 * Reads the user's entry for one count row into the shared R_ memory variables, and separately
 * asks for a total to be spread. For an added row the warehouse, index and price come first, since
 * later checks depend on them; then the count is asked for, directly or as amounts in several
 * units, and last the surplus price. The caller's callback redraws the difference as soon as a new
 * count is in its variable. Leaving one of the earlier steps ends the form.
 */
#include "warehouse/periods/stocktaking/count_form.h"

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/periods/stocktaking/count_card.h"
#include "warehouse/periods/stocktaking/period_form.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using xbase::Value;
namespace at = count_layout;

// The variable must exist before the form is called, since the result of the lookup is
// dereferenced directly.
Value& buffer(const char* name) { return *xbase::context().memvars.find(name); }

std::string quantityPicture() {
  // A picture set for the session wins over the default, which has three decimal places.
  const std::string picture = documents::textValue("MEMIL");
  return picture.empty() ? "@E 999999999.999" : picture;
}

std::optional<std::string> notNegative(const Value& v) {
  // A value that holds no number counts as 0 and is accepted.
  if (v.numOr(0) < 0) return polish("Stan faktyczny nie może być ujemny");
  return std::nullopt;
}

// A count equal to the book stock is no surplus, so the surplus price is not asked for then.
bool countExceedsBook() { return buffer("R_STANFAKT").numOr(0) > buffer("R_STANAKT").numOr(0); }

// The card of a new row: warehouse, index and, when prices may be seen, its price.
bool readNewCard() {
  std::vector<PromptedField> fields{
      {at::kWarehouseRow, 1, polish("Mag. "), &buffer("R_MAGAZYN"), "@!",
       [](const Value& v) -> std::optional<std::string> {
         if (catalogue::trimmed(v.strOr("")).empty()) return polish("Proszę podać numer magazynu");
         if (!documents::userMayUseWarehouse("M" + cards::warehouseLimit(v.strOr("")), false))
           return polish(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!");
         return std::nullopt;
       }},
      {at::kWarehouseRow, at::kIndexCol - 7, polish("Indeks "), &buffer("R_SWW"), "@!",
       [](const Value& v) -> std::optional<std::string> {
         if (catalogue::trimmed(v.strOr("")).empty()) return polish("Proszę podać indeks");
         // The warehouse is taken from its variable, so its field has to stand before the index in
         // the list.
         return addedCardProblem(cards::warehouseLimit(buffer("R_MAGAZYN").strOr("")), std::string(v.strOr("")));
       }}};
  if (!cards::pricesHidden())
    fields.push_back({at::kWarehouseRow, at::kPriceCol - 13, polish("Cena średnia "), &buffer("R_CENAAKT"),
                      documents::textValue("MEMGR"),
                      [](const Value& v) -> std::optional<std::string> {
                        if (v.numOr(0) <= 0) return polish("Cena musi być większa od zera");
                        return std::nullopt;
                      }});
  if (!readPromptedFields(fields)) return false;
  // Stores the warehouse in the form the checks above used, so the row is written under the code
  // that was checked.
  buffer("R_MAGAZYN") = Value(cards::warehouseLimit(buffer("R_MAGAZYN").strOr("")));
  // The surplus price starts as the card's price; the count form may still let the user change it.
  buffer("R_CENAPLUS") = buffer("R_CENAAKT");
  return true;
}

// AKTIW: the count in the basic unit and the product's further units.
bool readUnitCount(const ProductUnits& units) {
  // The amounts are typed into local values, so leaving the dialog keeps the earlier count.
  Value basic(0.0), second(0.0), third(0.0);
  std::vector<PromptedField> fields{
      {0, 0, polish("Ilość podstawowa ") + units.first, &basic, quantityPicture(), notNegative}};
  // A further unit needs both a name and a factor other than zero; one that is not asked for stays
  // at 0 in the total.
  if (!units.second.empty() && units.secondFactor != 0)
    fields.push_back({0, 0, polish("Ilość ") + units.second, &second, quantityPicture(), notNegative});
  if (!units.third.empty() && units.thirdFactor != 0)
    fields.push_back({0, 0, polish("Ilość ") + units.third, &third, quantityPicture(), notNegative});
  if (!readPromptedDialog(polish("Wyliczenie ilości faktycznej"), fields)) return false;
  buffer("R_STANFAKT") =
      Value(unitTotal(basic.numOr(0), second.numOr(0), units.secondFactor, third.numOr(0), units.thirdFactor));
  return true;
}

}  // namespace

void readCountForm(bool adding, const ProductUnits& units, const std::function<void()>& showDifference) {
  if (adding && !readNewCard()) return;
  // Tested after the new card is read: with this switch on, an added row still gets its warehouse,
  // index and price, but no count is asked for here.
  const bool perLot = documents::switchOn("PARFIFO");
  if (perLot) return;
  std::vector<PromptedField> fields;
  // The dialog by units serves existing rows; an added row gets the plain count field even with
  // this setting.
  if (!adding && documents::textValue("MKC_JM") == "T") {
    if (!readUnitCount(units)) return;
    showDifference();
  } else {
    fields.push_back({at::kCountedRow, at::kCountedCol, "", &buffer("R_STANFAKT"), quantityPicture(),
                      [&showDifference](const Value& v) {
                        const std::optional<std::string> refusal = notNegative(v);
                        if (!refusal) {
                          // The count is stored before the callback runs, so that the difference
                          // shown and the surplus condition below both work from the new value. A
                          // refused count is not stored here.
                          buffer("R_STANFAKT") = v;
                          showDifference();
                        }
                        return refusal;
                      }});
  }
  if (!cards::pricesHidden())
    fields.push_back({at::kSurplusPriceRow, at::kSurplusPriceCol, polish("Cena nadwyżki:"), &buffer("R_CENAPLUS"),
                      documents::textValue("MEMGR"),
                      [](const Value& v) -> std::optional<std::string> {
                        // Zero is allowed here, unlike the price of a new card, which must be
                        // above zero.
                        if (v.numOr(0) < 0) return polish("Cena musi być >=0");
                        return std::nullopt;
                      },
                      countExceedsBook});
  // The list is empty when the count came from the units dialog and prices are hidden.
  if (!fields.empty()) readPromptedFields(fields);
}

std::optional<double> typedSpreadTotal(const CountRow& row) {
  // The user edits a copy that starts at the present count; the row stays unchanged, and the
  // caller gets the total, or none when the dialog is left.
  Value counted(row.counted);
  const std::string text = polish("Aktualizacja pozycji;;Stan aktualny :") + cards::quantityText(row.book) +
                           polish(";Stan faktyczny:") + cards::quantityText(row.counted);
  if (!readPromptedDialog(text, {{0, 0, polish("Podaj stan faktyczny:"), &counted, quantityPicture(), notNegative}}))
    return std::nullopt;
  return counted.numOr(0);
}

}  // namespace gm::stocktaking
