/*
 * Carries one posting step onto a stock card and its product card, and moves quantities in and out
 * of delivery lots. A step finds and locks the records, lets the rule functions compute the new
 * state in memory, tests it against the field widths and then updates the cards. Issues come in
 * two parts: planIssue() locks the lots and lists what to take, and take() writes one entry of
 * that list. New products and price log entries gather per unit until endUnit() keeps or drops
 * them, so it has to follow each unit.
 */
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

// Longer keys are cut to this many characters and get three dots, so a key of 30 is shown as 25
// characters and "...".
constexpr std::size_t kShownKeyLength = 25;
// What the ledger reads of a card's lots: numbers, stocks and purchase prices.
constexpr CardStore::LotFields kAmounts = CardStore::LotFields::Amounts;

void notice(const std::string& text) { catalogue::ask(text, {}); }

// The picture comes from the MEMIL variable. Without a text there an empty picture is used, and a
// failed transform gives an empty text.
std::string quantityText(double quantity) {
  const xbase::Value* picture = xbase::context().memvars.find("MEMIL");
  return xbase::transform(xbase::Value(quantity), picture && picture->isText() ? picture->str() : std::string())
      .value_or("");
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// The failure of a stock card or product card field that would not fit.
PostingFailure overflowOf(std::string_view field, bool productCard) {
  // The prefixes are tested before the kind of card, so receipt and issue sums give the same
  // failure on both cards. A field that starts with PRZY is a receipt sum even when it also ends
  // with _WAR.
  if (startsWith(field, "PRZY")) return PostingFailure::ReceiptSums;
  if (startsWith(field, "ROZ")) return PostingFailure::IssueSums;
  if (productCard) return startsWith(field, "CENA") ? PostingFailure::ProductPrice : PostingFailure::ProductQuantity;
  if (field == "WARTAKT" || field.ends_with("_WAR")) return PostingFailure::StockValue;
  if (field == "CENAAKT") return PostingFailure::StockPrice;
  return PostingFailure::StockQuantity;
}

// A level whose name is blank is shown by its number instead.
std::string levelNotPositiveText(const ProductCard& product, const LevelRule& rule, int level) {
  const std::string name = catalogue::trimmed(rule.name);
  return polish("UWAGA!;Indeks: ") + catalogue::trimmed(product.index) + polish(";Wyliczona cena ") +
         (name.empty() ? std::to_string(level) : name) +
         polish(" nie jest dodatnia (marża 100% lub więcej).;Cena nie została zmieniona.");
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a new failure
// without a letter. The last return only serves values outside the enum.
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
      log_(static_cast<int>(store.products().records().width("SWW"))) {}

// Unlike reverse(), a missing stock card stops the step here, while a missing product card is
// made. The stock card is updated only after the new values of both cards have passed their
// overflow tests.
PostingFailure CardLedger::post(const CardPosting& posting, std::string_view warehouse, std::string_view index,
                                const ProductPriceUpdate& prices) {
  const auto found = store_.findStockCard(warehouse, index);
  if (!found) {
    std::string key = store_.warehouseText(warehouse) + store_.indexText(index);
    if (key.size() > kShownKeyLength) key = key.substr(0, kShownKeyLength) + "...";
    notice(polish("Nie ma w KM kartoteki:") + key);
    return PostingFailure::MissingStockCard;
  }
  const StockCard* card = store_.stockCards().lockRef(found->recno);
  if (!card) return PostingFailure::CardLocked;
  double lotStock = 0;
  // The lots are summed only under lot valuation with a lots table at hand; otherwise the rules
  // receive 0.
  if (settings_.rules.valuation == Valuation::Lots && store_.hasLots())
    for (const auto& lot : store_.lotsOf(warehouse, index, kAmounts)) lotStock += lot.record.stock;
  StockCard after = postToStockCard(*card, posting, settings_.rules, lotStock);
  if (auto field = store_.stockCards().records().map().overflow(after)) return overflowOf(*field, false);

  // The store still holds this card's old amounts, because the new ones are not written yet. They
  // are replaced before totalling: with 10 and 5 in two warehouses and a step that raises the
  // first to 13, totalsOf() receives 13 and 5.
  std::vector<CardAmounts> cards = store_.amountsOf(index);
  for (CardAmounts& other : cards)
    if (other.warehouse == after.warehouse) other = CardAmounts::of(after);
  const CardTotals totals = totalsOf(cards);

  ProductCard product;
  std::uint32_t productRecord = 0;
  if (const auto held = store_.findProduct(index)) {
    const ProductCard* locked = store_.products().lockRef(held->recno);
    if (!locked) return PostingFailure::CardLocked;
    product = *locked;
    productRecord = held->recno;
  } else {
    productRecord = makeProduct(index, posting.price);
    product = store_.products().read(productRecord);
  }
  // Taken before the posting changes the product's stock, since followedPurchasePrice() needs the
  // quantity held before this step.
  const double stockBefore = product.stock;
  product = postToProductCard(std::move(product), posting, totals, settings_.rules);
  const ProductRates rates = rateCodes_.ratesOf(product);
  const std::vector<LevelChange> changes = levelChanges(product, posting, settings_.levels, rates);
  product = withLevelChanges(std::move(product), changes, settings_.today);
  if (prices.purchasePrice) {
    // The price is raised by VAT when the caller asks for gross: 100 at a rate of 8 becomes 100 *
    // 108 / 100 = 108. The result replaces level 0 after the level changes, starting from the
    // value they left there.
    double price = *prices.purchasePrice;
    if (prices.gross) price = price * (100 + rates.vat) / 100;
    product.levels[0] = followedPurchasePrice(settings_.levels.purchaseMethod, product.levels[0], stockBefore,
                                              posting.quantity, price, settings_.rules.roundings.price);
  }
  // Applied last, so it overrides whatever the earlier steps put in that level. The number has to
  // be a valid index into levels.
  if (prices.currencyLevel) product.levels[static_cast<std::size_t>(*prices.currencyLevel)] = prices.currencyPrice;
  // Tested after every override, so the prices set just above are covered as well.
  if (auto field = store_.products().records().map().overflow(product)) return overflowOf(*field, true);

  store_.stockCards().update(found->recno, std::move(after));
  // The levels are recorded before the product is moved into its update, as the log entries and
  // messages still read its index.
  recordLevels(product, changes);
  store_.products().update(productRecord, std::move(product));
  return PostingFailure::None;
}

// A missing stock card is opened here with the reversal's price and today's date. It is then
// locked and read like an existing one, so both cases share the rest of the path.
PostingFailure CardLedger::reverse(const CardReversal& reversal, std::string_view warehouse, std::string_view index,
                                   std::optional<double> purchasePrice) {
  const auto found = store_.findStockCard(warehouse, index);
  std::uint32_t cardRecord = 0;
  if (found) {
    cardRecord = found->recno;
  } else {
    const catalogue::TableRecords<StockCard>& records = store_.stockCards().records();
    StockCard card;
    // The key fields are padded to their column widths, the form in which fixed-length fields hold
    // them.
    card.unit = catalogue::padded(kWarehouseUnit, records.width("WYR"));
    card.warehouse = catalogue::padded(warehouse, records.width("MAGAZYN"));
    card.index = catalogue::padded(index, records.width("SWW"));
    card.price = reversal.price;
    card.openingDate = settings_.today;
    cardRecord = store_.stockCards().append(card);
  }
  const std::optional<StockCard> card = store_.stockCards().lock(cardRecord);
  if (!card) return PostingFailure::CardLocked;
  const StockCard after = reverseOnStockCard(*card, reversal, settings_.rules);
  if (auto field = store_.stockCards().records().map().overflow(after)) return overflowOf(*field, false);
  // As in post(), the card's unwritten amounts stand in for the stored ones before the totals are
  // made.
  std::vector<CardAmounts> cards = store_.amountsOf(index);
  for (CardAmounts& other : cards)
    if (other.warehouse == after.warehouse) other = CardAmounts::of(after);
  const auto held = store_.findProduct(index);
  const std::uint32_t productRecord = held ? held->recno : makeProduct(index, reversal.price);
  const std::optional<ProductCard> product = store_.products().lock(productRecord);
  if (!product) return PostingFailure::CardLocked;
  const ProductCard reversed = reverseOnProductCard(*product, reversal, totalsOf(cards), settings_.rules, purchasePrice);
  if (auto field = store_.products().records().map().overflow(reversed)) return overflowOf(*field, true);
  store_.stockCards().update(cardRecord, after);
  store_.products().update(productRecord, reversed);
  return PostingFailure::None;
}

// The whole quantity must come from one lot with this number and price; nothing is split. A
// quantity of 5 against matching lots of 3 and 4 ends as LotsShort.
PostingFailure CardLedger::takeOut(std::string_view warehouse, std::string_view index, std::string_view lotNumber,
                                   double price, double quantity) {
  const int decimals = settings_.rules.roundings.quantity;
  const std::vector<catalogue::HeldRef<Lot>>& lots = store_.lotsOf(warehouse, index, kAmounts);
  for (const auto& held : lots) {
    const Lot& lot = held.record;
    if (lot.number != lotNumber || !xbase::tolerantEqual(lot.purchasePrice, price) ||
        xbase::tolerantGreater(quantity, lot.stock, decimals))
      continue;
    // The list was read for its amounts only, so the full record to change and write back comes
    // from the lock.
    std::optional<Lot> locked = store_.lots().lock(held.recno);
    if (!locked) return PostingFailure::CardLocked;
    locked->stock = xbase::xround(locked->stock - quantity, decimals);
    // An emptied lot is removed only while the card has other lots; the last one stays with a
    // stock of 0.
    if (locked->stock == 0 && lots.size() > 1) store_.lots().remove(held.recno);
    else store_.lots().update(held.recno, *locked);
    return PostingFailure::None;
  }
  return PostingFailure::LotsShort;
}

// The new card counts towards the unit only; endUnit() adds it to the total or forgets it.
std::uint32_t CardLedger::makeProduct(std::string_view index, double price) {
  ++unitProducts_;
  const std::string padded = catalogue::padded(index, store_.products().records().width("SWW"));
  return store_.products().append(newProductCard(padded, price, settings_.today, settings_.newProductFlags));
}

// Entries reach the log only for a written unit. The unit's count and entries are cleared either
// way, so nothing carries over into the next one.
void CardLedger::endUnit(bool written) {
  if (written) {
    productsCreated_ += unitProducts_;
    for (const PriceChangeEntry& entry : unitLog_) log_.add(entry);
  }
  unitProducts_ = 0;
  unitLog_.clear();
}

// Only levels that were not written are logged, with their current and proposed price. A computed
// price that is not positive is also told to the user.
void CardLedger::recordLevels(const ProductCard& product, const std::vector<LevelChange>& changes) {
  for (const LevelChange& change : changes) {
    if (change.outcome == LevelOutcome::Written) continue;
    const LevelRule& rule = settings_.levels.levels[static_cast<std::size_t>(change.level)];
    unitLog_.push_back({settings_.today, product.index, rule.name, change.current, change.proposed});
    if (change.outcome == LevelOutcome::NotPositive)
      notice(levelNotPositiveText(product, rule, kPriceLevelNumbers[static_cast<std::size_t>(change.level)]));
  }
}

// Nothing is computed when the pricing is off, the lot already has a sale price, or the product or
// its margin percentage is not found. Kind D takes the retail margin code and every other kind the
// wholesale one.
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

// Topping up changes only the stock of the existing lot: its prices and other fields stay, the
// rest of the passed lot is not used, and the existing number is returned.
LotReceiptResult CardLedger::receive(Lot lot, std::string_view namedLot, xbase::Date receiptDate) {
  const std::vector<catalogue::HeldRef<Lot>>& held = store_.lotsOf(lot.warehouse, lot.index, kAmounts);
  if (const auto topped = lotToTopUp(held, namedLot, lot.purchasePrice)) {
    const std::uint32_t recno = held[*topped].recno;
    std::optional<Lot> locked = store_.lots().lock(recno);
    if (!locked) return {PostingFailure::CardLocked, {}};
    locked->stock += lot.stock;
    store_.lots().update(recno, *locked);
    return {PostingFailure::None, locked->number};
  }
  const std::optional<std::string> number = newLotNumber(held, receiptDate);
  if (!number) {
    notice(polish("UWAGA!;Indeks: ") + catalogue::trimmed(lot.index) +
           polish(";Wyczerpano numery dostaw z dnia ") + xbase::formatDate(receiptDate, "yy.mm.dd") +
           polish(" (999).;Nowej dostawy nie dopisano."));
    return {PostingFailure::LotNotAppended, {}};
  }
  const catalogue::TableRecords<Lot>& records = store_.lots().records();
  lot.unit = catalogue::padded(kWarehouseUnit, records.width("WYR"));
  lot.warehouse = catalogue::padded(lot.warehouse, records.width("MAGAZYN"));
  lot.index = catalogue::padded(lot.index, records.width("SWW"));
  lot.number = *number;
  // Asked for after the index is padded, because the product is looked up by it.
  if (const std::optional<double> sale = computedSalePrice(lot)) lot.salePrice = *sale;
  lot.lastUser = settings_.user;
  lot.changed = settings_.today;
  store_.lots().append(lot);
  return {PostingFailure::None, lot.number};
}

// Changes no lot. The stocks are written later by take(), once for each entry of the returned
// list.
LotIssueResult CardLedger::planIssue(std::string_view warehouse, std::string_view index, double quantity,
                                     std::optional<std::string> namedLot) {
  LotIssueResult result;
  const std::vector<catalogue::HeldRef<Lot>>& held = store_.lotsOf(warehouse, index, kAmounts);
  std::optional<std::size_t> named;
  // A name that matches no lot leaves `named` empty, so the plan is made as if none had been
  // given.
  for (std::size_t i = 0; i < held.size(); ++i)
    if (namedLot && held[i].record.number == *namedLot) named = i;
  const int decimals = settings_.rules.roundings.quantity;
  const LotIssuePlan plan = planLotIssue(held, quantity, named, decimals);
  result.available = plan.available;
  if (!plan.covered) {
    notice(polish("Ilość w KMP za mała!!; stan pozycji:") + quantityText(std::fabs(quantity)) +
           polish(" stan wg KMP:") + quantityText(plan.available));
    result.failure = PostingFailure::LotsShort;
    return result;
  }
  for (const LotTake& take : plan.takes) {
    const std::uint32_t recno = held[take.lot].recno;
    const std::optional<Lot> locked = store_.lots().lock(recno);
    // The plan rests on stocks read before the locks. A lot whose stock differs once locked would
    // make it wrong, so the issue stops, and the list is cleared to keep a partial plan from the
    // caller.
    if (!locked || !xbase::tolerantEqual(locked->stock, held[take.lot].record.stock, decimals)) {
      result.failure = PostingFailure::CardLocked;
      result.taken.clear();
      return result;
    }
    result.taken.push_back({recno, *locked, take.quantity});
  }
  return result;
}

// Rounding removes the binary remainder of the subtraction: 0.3 - 0.1 gives 0.19999999999999998,
// stored as 0.2 at three decimals. A lot that reaches 0 is kept here, unlike in takeOut().
void CardLedger::take(const TakenLot& taken) {
  Lot lot = store_.lots().read(taken.recno);
  lot.stock = xbase::xround(lot.stock - taken.quantity, settings_.rules.roundings.quantity);
  store_.lots().update(taken.recno, lot);
}

}  // namespace gm::cards
