// The posting rules applied in memory: one posting step on a stock card and
// its product card (with the price levels) per valuation method, an issue
// planned over a card's lots, and the price levels of 100,000 products
// recomputed for a receipt each. Reported as postings or products per
// second; the approval run's own cost is its table work on top of these.
#include <benchmark/benchmark.h>

#include <vector>

#include "warehouse/cards/card_posting_rules.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/lot_rules.h"
#include "warehouse/cards/price_levels.h"

namespace {

using gm::cards::CardPosting;
using gm::cards::CardTotals;
using gm::cards::PostingRules;
using gm::cards::ProductCard;
using gm::cards::StockCard;
using gm::cards::Valuation;
using gm::documents::DocumentKind;
using gm::xbase::Date;

// Each benchmark builds its cards, rates and postings before the timed loop, so only calls into
// the rules are measured. A posting goes through the stock card first; the totals left there feed
// the product card, and the price levels are then worked out from that updated product card.
// Results are written back to the same objects, so each iteration starts from what the previous
// one left.
constexpr int kProducts = 100'000;

// Only slots 1 and 3 are filled in; the other slots keep their default settings.
gm::cards::LevelSettings levelSettings() {
  gm::cards::LevelSettings settings;
  settings.levels[1] = {'D', 'M', false, "HURT"};
  settings.levels[3] = {'H', 'N', true, "DETAL"};
  return settings;
}

void PostingsPerMethod(benchmark::State& state, Valuation valuation) {
  PostingRules rules;
  rules.valuation = valuation;
  // The result is dereferenced unchecked, so the literal must stay a readable month. It matches
  // the March 2024 dates of both postings below.
  rules.month = *gm::cards::readWarehouseMonth("2403");
  const gm::cards::LevelSettings levels = levelSettings();
  const gm::cards::ProductRates rates{20, 15, 5, 23};
  StockCard card;
  card.stock = 1000;
  card.value = 10000;
  card.price = 10;
  ProductCard product;
  product.price = 10;
  product.levelFlags = "1111111111";
  const CardPosting receipt{DocumentKind::PZ, '+', 1, 5, 11, Date::fromYmd(2024, 3, 5), true, false, {}};
  const CardPosting issue{DocumentKind::WZ, '-', -1, 5, 10, Date::fromYmd(2024, 3, 6), false, false, {}};
  long postings = 0;
  for (auto _ : state) {
    // Even counts take the receipt and odd counts the issue, so the run starts with a receipt and
    // the two alternate.
    const CardPosting& p = (postings & 1) ? issue : receipt;
    card = gm::cards::postToStockCard(card, p, rules, card.stock);
    // Must follow the stock card posting, because the product card is given the totals after the
    // movement.
    const CardTotals totals{card.stock, card.value};
    product = gm::cards::postToProductCard(product, p, totals, rules);
    const auto changes = gm::cards::levelChanges(product, p, levels, rates);
    product = gm::cards::withLevelChanges(product, changes, p.documentDate);
    benchmark::DoNotOptimize(product);
    ++postings;
  }
  state.counters["postings"] = benchmark::Counter(static_cast<double>(postings), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(PostingsPerMethod, average_S, Valuation::Average);
BENCHMARK_CAPTURE(PostingsPerMethod, lots_R, Valuation::Lots);
BENCHMARK_CAPTURE(PostingsPerMethod, fixed_price_E, Valuation::FixedPrice);

void LotIssuePlans(benchmark::State& state) {
  std::vector<gm::cards::Lot> lots(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < lots.size(); ++i) {
    // One lot a day, each with sequence 1 padded to three characters, so the numbers are all
    // different: index 0 is dated 2024-01-01 and index 199 is dated 2024-07-18.
    lots[i].number = *gm::cards::lotDateCode(Date::fromYmd(2024, 1, 1).plusDays(static_cast<long>(i))) + "  1";
    // With 3 in each lot, an issue of 7 has to draw on three lots: 3 + 3 + 1.
    lots[i].stock = 3;
  }
  gm::cards::sortLots(lots);
  long plans = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(gm::cards::planLotIssue(lots, 7, std::nullopt, 3));
    ++plans;
  }
  state.counters["issues"] = benchmark::Counter(static_cast<double>(plans), benchmark::Counter::kIsRate);
}
BENCHMARK(LotIssuePlans)->Arg(10)->Arg(200);

void PriceLevelsOf100000Products(benchmark::State& state) {
  const gm::cards::LevelSettings levels = levelSettings();
  const gm::cards::ProductRates rates{20, 15, 5, 23};
  std::vector<ProductCard> products(kProducts);
  for (std::size_t i = 0; i < products.size(); ++i) {
    // Every third product, 33,334 in all, has a single flag set; the others have all ten.
    products[i].levelFlags = (i % 3 == 0) ? "0100000000" : "1111111111";
    products[i].levels = {10, 12, 0, 15, 0};
  }
  const CardPosting receipt{DocumentKind::PZ, '+', 1, 5, 11, Date::fromYmd(2024, 3, 5), true, false, {}};
  long recomputed = 0;
  for (auto _ : state) {
    for (ProductCard& product : products) {
      const auto changes = gm::cards::levelChanges(product, receipt, levels, rates);
      // The changes are computed before the product is moved from, and the result goes back into
      // the same element, which avoids copying the card.
      product = gm::cards::withLevelChanges(std::move(product), changes, receipt.documentDate);
    }
    recomputed += kProducts;
  }
  state.counters["products"] = benchmark::Counter(static_cast<double>(recomputed), benchmark::Counter::kIsRate);
}
BENCHMARK(PriceLevelsOf100000Products)->Unit(benchmark::kMillisecond);

}  // namespace
