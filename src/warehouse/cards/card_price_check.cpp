/*
 * Compares the card price of goods with the price their stock cards give, lists the disagreements
 * and, in repair mode, writes new prices. WC enters runCardPriceCheck, which asks for consent
 * before a repair, collects the findings, passes them to repairCardPrices and then reports counts
 * and a list. Finding and repairing share cardPriceFromStockCards, so both apply one formula. The
 * findings only tell the repair which products to visit.
 */
#include "warehouse/cards/card_price_check.h"

#include <utility>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using catalogue::trimmed;

constexpr int kByIndex = 1;             // products: SWW
constexpr int kByIndexAndWarehouse = 2;  // stock cards: SWW + MAGAZYN

int priceDecimals() { return intValue("A_ROU2", 2); }

std::string priceText(double price) { return pictured(price, "MEMGR", 14, priceDecimals()); }

// WC.
void runCardPriceCheck(bool repair) {
  if (repair) {
    if (!repairAllowed()) return;
    if (!repairConfirmed("Weryfikacja kartotek ustala na nowo cenę kartotekową ;w Kartotece Produktów na podstawie "
                         "kartotek magazynowych;WYKONAĆ ?"))
      return;
  }
  WorkMessages messages;
  if (!messages.valid()) return;
  const PricePicturesKept pictures;
  // No value means the tables could not be opened, and the run ends here; an empty list goes on to
  // the message that prices agree.
  const std::optional<std::vector<CardPriceFinding>> found = findCardPriceDisagreements();
  if (!found) return;
  const std::vector<CardPriceFinding>& findings = *found;
  int differing = 0;
  std::vector<std::string> lines;
  for (const CardPriceFinding& f : findings) {
    const std::string head = f.index + " " + f.name + priceText(f.price);
    lines.push_back(f.toControl ? head + polish(" Do kontroli") : head + priceText(f.newPrice));
    if (!f.toControl) ++differing;
  }
  const int changed = repair ? repairCardPrices(findings) : 0;
  // Counts products a stop or a failed change left unwritten: 5 differing with 3 written leave 2.
  // In a check it equals `differing`.
  const int notChanged = differing - changed;
  // Findings to control are not in these counts, so the prices can be reported as agreeing while
  // such findings are still listed below.
  if (notChanged == 0 && changed == 0) {
    tell("Weryfikacja zakończona-Ceny są zgodne");
  } else if (repair) {
    std::string text = "Zmieniono cenę " + countText(changed, 3) + " razy";
    if (notChanged > 0) text += ";Nie zmieniono ceny " + countText(notChanged, 3) + " razy";
    tell(text);
  } else {
    tell("Niezgodna cena " + countText(notChanged, 3) + " razy");
  }
  if (findings.empty()) return;
  const std::size_t nameWidth = findings.front().name.size() + 1;
  // Right-aligned to the 14 characters priceText asks for. The text must not be longer, as the
  // subtraction is unsigned.
  const auto column = [](std::string_view text) { return std::string(14 - text.size(), ' ') + std::string(text); };
  listFindings(messages, lines, {"WERYFIKACJA CENY KARTOTEKOWEJ", catalogue::padded("Indeks", findings.front().index.size()) + " " +
                                                            catalogue::padded(" Nazwa", nameWidth - 1) +
                                                            column("Cena: Stara") + column(" Nowa")});
}

}  // namespace

// Divides by the stock on the product card, not by the sum of the stock cards: values 60 and 45
// over a product stock of 10 give 10.50.
std::optional<double> cardPriceFromStockCards(const ProductCard& product, std::span<const StockCard> cards,
                                              int priceDecimals) {
  if (product.stock == 0) return std::nullopt;
  double value = 0;
  for (const StockCard& card : cards) value += card.value;
  return xbase::xround(value / product.stock, priceDecimals);
}

std::optional<std::vector<CardPriceFinding>> findCardPriceDisagreements() {
  std::vector<CardPriceFinding> findings;
  if (!switchOn("MEMKM")) return findings;
  const LiveRecordsOnly live;
  catalogue::TableUse productsUse(kProductsTable, ""), cardsUse(kStockCardsTable, "");
  if (!productsUse || !cardsUse) return std::nullopt;
  catalogue::TableRecords<ProductCard> products(*productsUse);
  catalogue::TableRecords<StockCard> cards(*cardsUse);
  const int decimals = priceDecimals();
  bool first = true;
  for (const auto& held : products.every(kByIndex, "")) {
    if (!std::exchange(first, false) && stopRequested()) break;
    const ProductCard& product = held.record;
    if (product.goods != "T" && !trimmed(product.goods).empty()) continue;
    std::vector<StockCard> ofProduct;
    // Padding fills the whole index part of the key, so index AB does not also bring the cards of
    // ABC.
    for (auto& card : cards.every(kByIndexAndWarehouse, catalogue::padded(product.index, cards.width("SWW"))))
      ofProduct.push_back(std::move(card.record));
    if (const std::optional<double> price = cardPriceFromStockCards(product, ofProduct, decimals)) {
      // Both sides are at the price decimals, so with two decimals a stored 10.504 agrees with
      // 10.50.
      if (*price != xbase::xround(product.price, decimals))
        findings.push_back({product.index, product.name, product.price, *price, false});
      continue;
    }
    // Reached only without product stock. Each stock card that has stock and another price gives
    // its own finding, so one product can appear several times.
    for (const StockCard& card : ofProduct)
      if (card.stock != 0 && card.price != product.price)
        findings.push_back({product.index, product.name, product.price, card.price, true});
  }
  return findings;
}

int repairCardPrices(std::span<const CardPriceFinding> findings) {
  int changed = 0;
  const int decimals = priceDecimals();
  bool first = true;
  for (const CardPriceFinding& finding : findings) {
    if (finding.toControl) continue;
    if (!std::exchange(first, false) && stopRequested()) break;
    const std::string index = trimmed(finding.index);
    // The price is worked out from the product and cards as they are now, not taken from
    // `newPrice`; if the stock has gone meanwhile the change is declined.
    const bool written = changeProductInUnit(index, [&](ProductCard& product, CardStore& store) {
      const std::optional<double> price = cardPriceFromStockCards(product, store.stockCardsOf(index), decimals);
      if (price) product.price = *price;
      return price.has_value();
    });
    if (written) ++changed;
  }
  return changed;
}

void registerCardPriceCheckFunctions(xbase::FunctionTable& table) {
  table.add("WC", [](xbase::Args& a) {
    runCardPriceCheck(repairMode(a[0]));
    return xbase::Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
