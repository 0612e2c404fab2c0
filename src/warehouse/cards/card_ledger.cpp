#include "warehouse/cards/card_ledger.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/lot_rules.h"

namespace gm::cards {
namespace {

using catalogue::polish;

constexpr std::size_t kShownKeyLength = 25;

void notice(const std::string& text) { catalogue::ask(text, {}); }

std::string quantityText(double quantity) {
  const xbase::Value* picture = xbase::context().memvars.find("MEMIL");
  return xbase::transform(xbase::Value(quantity), picture && picture->isText() ? picture->str() : std::string())
      .value_or("");
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// The failure of a stock card or product card field that would not fit.
PostingFailure overflowOf(std::string_view field, bool productCard) {
  if (startsWith(field, "PRZY")) return PostingFailure::ReceiptSums;
  if (startsWith(field, "ROZ")) return PostingFailure::IssueSums;
  if (productCard) return startsWith(field, "CENA") ? PostingFailure::ProductPrice : PostingFailure::ProductQuantity;
  if (field == "WARTAKT" || field.ends_with("_WAR")) return PostingFailure::StockValue;
  if (field == "CENAAKT") return PostingFailure::StockPrice;
  return PostingFailure::StockQuantity;
}

std::string levelNotPositiveText(const ProductCard& product, const LevelRule& rule, int level) {
  const std::string name = catalogue::trimmed(rule.name);
  return polish("UWAGA!;Indeks: ") + catalogue::trimmed(product.index) + polish(";Wyliczona cena ") +
         (name.empty() ? std::to_string(level) : name) +
         polish(" nie jest dodatnia (marża 100% lub więcej).;Cena nie została zmieniona.");
}

}  // namespace

char approvalLetter(PostingFailure failure) {
  switch (failure) {
    case PostingFailure::None:
    case PostingFailure::MissingStockCard: return '\0';
    case PostingFailure::CardLocked: return 'Z';
    case PostingFailure::StockQuantity: return 'I';
    case PostingFailure::StockValue: return 'W';
    case PostingFailure::StockPrice: return 'C';
    case PostingFailure::ReceiptSums: return 'P';
    case PostingFailure::IssueSums: return 'R';
    case PostingFailure::ProductQuantity: return 'J';
    case PostingFailure::ProductPrice: return 'D';
    case PostingFailure::LotsShort: return 'U';
    case PostingFailure::LotNotAppended: return 'S';
  }
  return '\0';
}

CardLedger::CardLedger(CardStore& store, PostingSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      log_(static_cast<int>(store.products().width("SWW"))) {}

PostingFailure CardLedger::post(const CardPosting& posting, std::string_view warehouse, std::string_view index) {
  const auto found = store_.findStockCard(warehouse, index);
  if (!found) {
    std::string key = store_.warehouseText(warehouse) + store_.indexText(index);
    if (key.size() > kShownKeyLength) key = key.substr(0, kShownKeyLength) + "...";
    notice(polish("Nie ma w KM kartoteki:") + key);
    return PostingFailure::MissingStockCard;
  }
  const std::optional<StockCard> card = store_.stockCards().lock(found->recno);
  if (!card) return PostingFailure::CardLocked;
  double lotStock = 0;
  if (settings_.rules.valuation == Valuation::Lots && store_.hasLots())
    for (const auto& lot : store_.lotsOf(warehouse, index)) lotStock += lot.record.stock;
  const StockCard after = postToStockCard(*card, posting, settings_.rules, lotStock);
  if (auto field = store_.stockCards().map().overflow(after)) return overflowOf(*field, false);

  std::vector<StockCard> cards = store_.stockCardsOf(index);
  for (StockCard& other : cards)
    if (other.warehouse == after.warehouse) other = after;
  const CardTotals totals = totalsOf(cards);

  ProductCard product;
  std::optional<std::uint32_t> productRecord;
  if (const auto held = store_.findProduct(index)) {
    const std::optional<ProductCard> locked = store_.products().lock(held->recno);
    if (!locked) return PostingFailure::CardLocked;
    product = *locked;
    productRecord = held->recno;
  } else {
    product = newProductCard(store_.indexText(index), posting.price, settings_.today, settings_.newProductFlags);
  }
  product = postToProductCard(std::move(product), posting, totals, settings_.rules);
  const std::vector<LevelChange> changes =
      levelChanges(product, posting, settings_.levels, rateCodes_.ratesOf(product));
  product = withLevelChanges(std::move(product), changes, settings_.today);
  if (auto field = store_.products().map().overflow(product)) return overflowOf(*field, true);

  if (!productRecord) {
    productRecord = store_.products().append(product);
    if (!productRecord) return PostingFailure::CardLocked;
    ++productsCreated_;
  }
  store_.stockCards().write(found->recno, after);
  store_.products().write(*productRecord, product);
  recordLevels(product, changes);
  return PostingFailure::None;
}

void CardLedger::recordLevels(const ProductCard& product, const std::vector<LevelChange>& changes) {
  for (const LevelChange& change : changes) {
    if (change.outcome == LevelOutcome::Written) continue;
    const LevelRule& rule = settings_.levels.levels[static_cast<std::size_t>(change.level)];
    log_.add({settings_.today, product.index, rule.name, change.current, change.proposed});
    if (change.outcome == LevelOutcome::NotPositive)
      notice(levelNotPositiveText(product, rule, kPriceLevelNumbers[static_cast<std::size_t>(change.level)]));
  }
}

std::optional<double> CardLedger::computedSalePrice(const Lot& lot) {
  const LotSalePricing& pricing = settings_.lotSalePrice;
  if (!pricing.on || lot.salePrice != 0) return std::nullopt;
  const auto product = store_.findProduct(lot.index);
  if (!product) return std::nullopt;
  const ProductCard& p = product->record;
  const std::string& code = pricing.marginKind == 'D' ? p.retailMargin : p.wholesaleMargin;
  const std::optional<double> percent = rateCodes_.percent(pricing.marginKind, code);
  if (!percent) return std::nullopt;
  return lotSalePrice(lot.purchasePrice, *percent, pricing.markup, pricing.roundTo);
}

LotReceiptResult CardLedger::receive(Lot lot, std::string_view namedLot, xbase::Date receiptDate) {
  const std::vector<catalogue::Held<Lot>> held = store_.lotsOf(lot.warehouse, lot.index);
  std::vector<Lot> lots;
  for (const auto& h : held) lots.push_back(h.record);
  if (const auto topped = lotToTopUp(lots, namedLot, lot.purchasePrice)) {
    const std::uint32_t recno = held[*topped].recno;
    std::optional<Lot> locked = store_.lots().lock(recno);
    if (!locked) return {PostingFailure::CardLocked, {}};
    locked->stock += lot.stock;
    store_.lots().write(recno, *locked);
    return {PostingFailure::None, locked->number};
  }
  const std::optional<std::string> number = newLotNumber(lots, receiptDate);
  if (!number) {
    notice(polish("UWAGA!;Indeks: ") + catalogue::trimmed(lot.index) +
           polish(";Wyczerpano numery dostaw z dnia ") + xbase::formatDate(receiptDate, "yy.mm.dd") +
           polish(" (999).;Nowej dostawy nie dopisano."));
    return {PostingFailure::LotNotAppended, {}};
  }
  lot.unit = std::string(kWarehouseUnit);
  lot.number = *number;
  if (const std::optional<double> sale = computedSalePrice(lot)) lot.salePrice = *sale;
  lot.lastUser = settings_.user;
  lot.changed = settings_.today;
  if (!store_.lots().append(lot)) return {PostingFailure::LotNotAppended, {}};
  store_.lots().table().commit();
  return {PostingFailure::None, lot.number};
}

LotIssueResult CardLedger::issue(std::string_view warehouse, std::string_view index, double quantity,
                                 std::optional<std::string> namedLot) {
  LotIssueResult result;
  const std::vector<catalogue::Held<Lot>> held = store_.lotsOf(warehouse, index);
  std::vector<Lot> lots;
  std::optional<std::size_t> named;
  for (const auto& h : held) {
    const std::optional<Lot> lot = store_.lots().lock(h.recno);
    if (!lot) {
      result.failure = PostingFailure::CardLocked;
      return result;
    }
    if (namedLot && lot->number == *namedLot) named = lots.size();
    lots.push_back(*lot);
  }
  const int decimals = settings_.rules.roundings.quantity;
  const LotIssuePlan plan = planLotIssue(lots, quantity, named, decimals);
  result.available = plan.available;
  if (!plan.covered) {
    notice(polish("Ilość w KMP za mała!!; stan pozycji:") + quantityText(std::fabs(quantity)) +
           polish(" stan wg KMP:") + quantityText(plan.available));
    result.failure = PostingFailure::LotsShort;
    return result;
  }
  for (const LotTake& take : plan.takes) {
    Lot& lot = lots[take.lot];
    result.taken.push_back({lot, take.quantity});
    lot.stock = xbase::xround(lot.stock - take.quantity, decimals);
    store_.lots().write(held[take.lot].recno, lot);
  }
  return result;
}

}  // namespace gm::cards
