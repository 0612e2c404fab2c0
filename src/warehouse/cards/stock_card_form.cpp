// The stock card's form: its key and opening date (new cards, and every
// card in the opening balance), location, ordering figures, card price,
// limits, remarks and, in the opening balance, its stock.
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using xbase::Value;
namespace at = layout;

constexpr double kLargestValue = 99999999999999.99;

// Only the first letter of MKCKMCENA counts, and a missing or empty setting reads as 'R'. In this
// form 'R' closes the price and stock fields, and 'E' compares the price with the product's.
char valuation() {
  const std::string method = textValue("MKCKMCENA");
  return method.empty() ? 'R' : method[0];
}

// The product's card price and stock (the products table stays where it was).
std::pair<double, double> productPriceAndStock() {
  table::Table* products = tableOfAlias("KC");
  if (products == nullptr) return {0, 0};
  // Declared before the filter and order are changed, so it is destroyed last, after the filter is
  // back in force.
  const KeptPosition kept(*products);
  const std::string filter = products->filterText();
  // With the user's filter on, the seek could miss a product that exists, so it is lifted for the
  // search and put back below.
  products->setFilter("");
  products->setOrder(1);
  const std::string key = paddedTo(*products, "SWW", textValue("R_SWW"));
  // A missing product gives the same two zeros as a product without price and stock, and the
  // caller skips its comparison for both.
  std::pair<double, double> found{0, 0};
  if (products->seek(Value(key), false, false))
    found = {products->field(products->layout().find("CENAAKT")).numOr(0),
             products->field(products->layout().find("STANAKT")).numOr(0)};
  products->setFilter(filter);
  return found;
}

bool cardPriceAccepted() {
  if (numberValue("R_CENAAKT") < 0) return refuseWith("Cena musi być >=0");
  if (valuation() == 'E') {
    const auto [price, stock] = productPriceAndStock();
    // A difference only brings up the message. The result of refuseWith() is not returned, so a
    // card price of 13 against a product price of 12.50 is reported and then accepted.
    if (!(price == 0 && stock == 0) && !xbase::tolerantEqual(price, numberValue("R_CENAAKT")))
      refuseWith("Cena inna niż w Kartotece Produktów!");
  }
  return true;
}

bool valueWithinLimit() {
  // This too is a warning: the value stays and the field is accepted.
  if (numberValue("R_WARTAKT") > kLargestValue) refuseWith("Wartość większa niż 99,999,999,999,999.99");
  return true;
}

bool openingStockAccepted() {
  const double stock = numberValue("R_STANAKT");
  // A negative stock passes only when MEMSTUJ is "T".
  if (stock < 0 && textValue("MEMSTUJ") != "T") return refuseWith("Stan musi być >=0");
  // The value is derived, never typed: price 3.333 and stock 2 give 6.666, stored as 6.67 with the
  // default 2 decimals.
  const double value = xbase::xround(numberValue("R_CENAAKT") * stock, intValue("A_ROU", 2));
  // The current and opening figures are set to the same amounts. This has to come before
  // valueWithinLimit(), which reads R_WARTAKT.
  setValue("R_WARTAKT", Value(value));
  setValue("R_STANR_IL", Value(stock));
  setValue("R_STANR_WAR", Value(value));
  if (console::Console* console = console::currentConsole()) paintCard(*console);
  return valueWithinLimit();
}

}  // namespace

void readStockCardForm(console::Console& console, bool adding) {
  const bool opening = openingBalanceMode();
  // Warehouse and index can be entered only on a new card or in the opening balance; otherwise
  // their fields are shown but closed.
  const bool key = adding || opening;
  paintCard(console);
  CardForm form;
  // The first function given to a field checks what was entered, the last decides whether the
  // field may be entered at all.
  form.field(at::kIndexRow, at::kWarehouseCol, "R_MAGAZYN", textValue("MEMPICMAG"), [] {
    return filled("R_MAGAZYN") && checkWarehouseCodeIn("R_MAGAZYN");
  }, [key] { return key; });
  form.field(at::kIndexRow, at::kCardIndexCol, "R_SWW", textValue("MKCPICIND"), [adding] {
    // The warehouse field stands before this one because the key check needs both parts. The tests
    // run from the cheapest on and stop at the first refusal.
    if (!filled("R_SWW") || !checkStockCardIndex(adding) ||
        !checkStockCardKey(textValue("R_MAGAZYN"), textValue("R_SWW"), adding))
      return false;
    if (console::Console* c = console::currentConsole()) paintCard(*c);
    return true;
  }, [key] { return key; });
  const bool priced = valuation() != 'R';
  const bool priceOnKey = key && priced;
  // On an existing card outside the opening balance, the price opens only for a user with right 3
  // and while the stock is 0, so a new price never disagrees with the value of stock already held.
  const bool priceLater = !key && !opening && userRight(3) && priced && numberValue("R_STANAKT") == 0;
  // A price the user may not see is not shown by its field either.
  if (!pricesHidden())
    form.field(at::kCardPriceLine, at::kCardPriceCol, "R_CENAAKT", textValue("MEMGR"), cardPriceAccepted,
               [priceOnKey, priceLater] { return priceOnKey || priceLater; });
  // The mode is tested first, so the variable is looked up only in the opening balance, where it
  // must exist. An empty date becomes today before the field is read.
  if (opening && xbase::context().memvars.find("R_DATAPOCZ")->isDate() &&
      xbase::context().memvars.find("R_DATAPOCZ")->date().empty())
    setValue("R_DATAPOCZ", Value(xbase::today()));
  form.field(at::kOpeningRow, at::kOpeningCol, "R_DATAPOCZ", "", [] { return filled("R_DATAPOCZ"); },
             [opening] { return opening; });
  form.field(at::kOpeningRow, at::kLocationCol, "R_LOKALIZ", "@!");
  // The ordering figures stand on the card, labelled, only with minimum and
  // maximum stock kept from turnover.
  if (switchOn("MEMMINMAX")) {
    form.field(at::kCycleRow, at::kCycleCol, "R_REALCZAS", "999");
    form.field(at::kCycleRow, at::kLeadCol, "R_ZAMOWCZAS", "99");
    form.field(at::kCycleRow, at::kSafetyCol, "R_POZUF", "9");
  }
  form.field(at::kLimitsRow, at::kMinimumCol, "R_STANMIN", textValue("MEMIL"),
             [] { return numberValue("R_STANMIN") >= 0 || refuseWith("Stan musi być >=0"); });
  // The two limits are compared here, once the minimum has been entered.
  form.field(at::kLimitsRow, at::kMaximumCol, "R_STANMAX", textValue("MEMIL"), [] { return limitsAgree(true); });
  form.field(at::kReservedRow, at::kCardRemarksCol, "R_UWAGI", "@K@S30");
  // Placed after the price because its check multiplies by R_CENAAKT. It opens only in the opening
  // balance and when the valuation is not 'R'.
  form.field(at::kCardUnitRow, at::kCardStockCol, "R_STANAKT", textValue("MEMIL"), openingStockAccepted,
             [opening, priced] { return opening && priced; });
  form.read(console);
  paintCard(console);
}

}  // namespace gm::cards
