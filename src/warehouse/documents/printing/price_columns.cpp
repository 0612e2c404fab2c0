/*
 * Picks the price codes of a document's columns and works out a position's price for one code. The
 * document's own prices are answered directly; other codes are searched among the card's symbols.
 */
#include "warehouse/documents/printing/price_columns.h"

#include <cctype>

#include "platform/xbase/rounding.h"

namespace gm::documents {
namespace {

char codeAt(std::string_view parameter, std::size_t i) { return i < parameter.size() ? parameter[i] : ' '; }

double withVat(double net, double vatPercent) { return xbase::xround(net * (1 + vatPercent / 100), 2); }
double withoutVat(double gross, double vatPercent) { return xbase::xround(gross / (1 + vatPercent / 100), 2); }

double cardPrice(char code, const CardPrices& card, double vatPercent) {
  const char symbol = static_cast<char>(std::toupper(static_cast<unsigned char>(code)));
  const bool wantGross = symbol != code;
  for (std::size_t kind = 0; kind < card.symbols.size(); ++kind) {
    if (card.symbols[kind] == ' ' || card.symbols[kind] != symbol) continue;
    const double price = card.prices[kind];
    // Converts only when the card holds the other form: with 23 percent VAT, 12.30 held gross
    // stays 12.30 for the lower-case code and becomes 10.00 for the upper-case one.
    if (wantGross == card.gross[kind]) return price;
    return wantGross ? withVat(price, vatPercent) : withoutVat(price, vatPercent);
  }
  return 0;
}

}  // namespace

std::string priceColumnParameter(std::string_view kind) {
  return "MEMF" + std::string(kind) + "C" + (kind == "PZ" || kind == "WZ" ? "1" : "");
}

PriceColumns priceColumns(std::string_view kind, std::string_view parameter, bool customerSeesPrices, bool pricesHidden) {
  if (pricesHidden || (kind == "WZ" && !customerSeesPrices)) return {};
  if (kind == "PC") return {'\x03', '\x01'};
  if (kind == "IW") return {'\x03', ' '};
  return {codeAt(parameter, 0), codeAt(parameter, 1)};
}

double positionPrice(char code, const DocumentPosition& p, double vatPercent, const CardPrices& card) {
  // The percent comes off before the amount: 100 less 10 percent less 5 is 85. It stays unrounded
  // here, so code 5 rounds just once, after VAT.
  const double discounted = p.salePrice * (1 - p.discountPercent / 100) - p.discountAmount;
  switch (code) {
    case '\x03': return p.price;
    case '\x01': return p.salePrice;
    case '\x02': return withVat(p.salePrice, vatPercent);
    case '\x04': return xbase::xround(discounted, 2);
    case '\x05': return withVat(discounted, vatPercent);
    default: return cardPrice(code, card, vatPercent);
  }
}

}  // namespace gm::documents
