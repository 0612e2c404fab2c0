/*
 * Checks the new index and the new price of a repricing position and, along the way, writes values
 * that follow from them into the buffers. An accepted index first brings its material account;
 * then its stock card sets the price or limits the quantity. The card step is shared with
 * F_NSWWPC, which looks up the product for itself.
 */
#include "warehouse/documents/position_repricing_checks.h"

#include <optional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/position_checks.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// The product's material account.
struct ProductAccount {
  std::string index, account;  // SWW, KONTOMAT
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("KONTOMAT", r.account);
  }
};

std::string materialAccountOf(std::string_view index) {
  // A table that cannot be used and an index that is not found both give an empty account, so the
  // caller cannot tell them apart.
  catalogue::TableUse use(cards::kProductsTable, "");
  if (!use) return {};
  catalogue::TableRecords<ProductAccount> products(*use);
  // The index is padded to the width of the SWW column before the seek.
  const auto found = products.seek(1, padded(std::string(index), products.width("SWW")));
  return found ? found->record.account : std::string();
}

// F_NSWWPC: the new price by the new index's stock card.
bool checkNewIndexCard(const cards::ProductCard& product) {
  const char method = valuationMethod();
  if (method == 'R') return true;
  const std::optional<cards::StockCard> card = stockCardOf(textValue("R_MAGAZYN"), textValue("R_NIND"));
  if (!card) {
    // Only a price still at 0 is filled in, so a typed one stays.
    if (numberValue("R_CENA1") == 0) putBuffer("R_CENA1", Value(product.price));
    return true;
  }
  if (trimmedValue("R_NIND") == trimmedValue("R_SWW")) {
    const int decimals = quantityDecimals();
    // Both sides are rounded alike, so with three decimals 10.0004 counts as equal to 10.
    if (xbase::xround(numberValue("R_ILOSC"), decimals) != xbase::xround(card->stock, decimals))
      return refuse(polish("Indeks ten sam, a ilość różna od stanu akt.!"));
  } else if (method == 'S') {
    // Here a typed price is overwritten, unlike in the case without a card.
    putBuffer("R_CENA1", Value(card->price));
  }
  return true;
}

}  // namespace

bool newPriceGiven() { return numberValue("R_CENA1") != 0 || refuse(polish("Cena musi być różna od zera!")); }

bool checkNewIndex() {
  const std::string index = textValue("R_NIND");
  if (trimmed(index).empty()) return refuse(polish("Indeks musi być wypełniony"));
  const std::optional<cards::ProductCard> product = enteredProduct(index);
  if (!product) return false;
  // The account is padded to the buffer's present length, which keeps the field's width and blanks
  // an old account when none is found. It is written before the card check, so it stays even if
  // that check refuses.
  putBuffer("R_NKMAT", Value(padded(materialAccountOf(index), textValue("R_NKMAT").size())));
  return checkNewIndexCard(*product);
}

bool checkNewPrice() {
  if (!checkSalePrice()) return false;
  // When leftUpwards() holds, a price of 0 passes, so the field can be left unfinished.
  return leftUpwards() || newPriceGiven();
}

void registerRepricingChecks(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("F_NSWWPC", [](Args&) {
    const std::optional<cards::ProductCard> product = productOf(textValue("R_NIND"));
    // An index without a product passes here; checkNewIndex is the one that turns it down.
    return Value(!product || checkNewIndexCard(*product));
  }, Reach::Program);
  table.add("F_CENPC", [](Args&) { return Value(newPriceGiven()); }, Reach::Program);
}

}  // namespace gm::documents
