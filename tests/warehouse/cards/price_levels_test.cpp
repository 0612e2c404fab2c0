// Price levels on an approved receipt: the margin and mark-up formulas,
// the gross form, the raise and lower flags, which kinds and levels are
// recomputed, and a margin of 100 % or more refused instead of writing 0 or
// a negative price; level 1 following the receipts.
#include <gtest/gtest.h>

#include "warehouse/cards/price_levels.h"

namespace gm::cards {
namespace {

using documents::DocumentKind;
using xbase::Date;

// Way 'M' is a margin on the selling price, 100 / (1 - 0.20) = 125; way 'N' is a mark-up, 100 x
// 1.20 = 120, and its gross form adds VAT, 120 x 1.23 = 147.60. Results of zero or less give no
// price: a 150 % margin would be 100 / -0.5 = -200.
TEST(PriceLevels, LevelPriceFormulas) {
  struct Case {
    double receipt, margin;
    char way;
    bool gross;
    double vat;
    std::optional<double> price;
  };
  const Case cases[] = {
      {100, 20, 'M', false, 23, 125},   {100, 20, 'N', false, 23, 120}, {100, 20, 'N', true, 23, 147.6},
      {100, 0, 'M', false, 0, 100},     {100, 100, 'M', false, 0, {}},  {100, 150, 'M', false, 0, {}},
      {100, -100, 'N', false, 0, {}},   {0, 20, 'N', false, 0, {}},
  };
  for (const Case& c : cases) {
    const std::optional<double> price = levelPrice(c.receipt, c.margin, c.way, c.gross, c.vat);
    // An ASSERT, so that a missing price ends the test before it is dereferenced below.
    ASSERT_EQ(price.has_value(), c.price.has_value()) << c.margin << c.way;
    if (price) {
      EXPECT_NEAR(*price, *c.price, 1e-9) << c.margin << c.way;
    }
  }
}

// The arguments are the proposed price, the current price, the raise flag and the lower flag.
// Going from 130 to 125 needs the lower flag, and from 130 to 135 the raise flag.
TEST(PriceLevels, FlagsDecideTheDirection) {
  EXPECT_TRUE(flagsAccept(125, 130, true, true));
  EXPECT_FALSE(flagsAccept(125, 130, true, false));
  EXPECT_TRUE(flagsAccept(135, 130, true, false));
  EXPECT_TRUE(flagsAccept(125, 130, false, true));
  EXPECT_FALSE(flagsAccept(135, 130, false, true));
}

// As built, the fixture is a refused case: a receipt at 100 with a 20 % margin proposes 125 for
// level 2, which stands at 130 and may only be raised. Tests alter single fields from there.
struct LevelFixture {
  LevelSettings settings;
  ProductCard product;
  ProductRates rates;
  CardPosting receipt{DocumentKind::PZ, '+', 1, 5, 100, Date::fromYmd(2024, 3, 5), true, false, {}};

  LevelFixture() {
    // Arrays and reported level numbers count from 0, so index 1 is level 2.
    settings.levels[1] = {'D', 'M', false, "HURT"};
    // The first five characters allow raising levels 1 to 5, the last five allow lowering them.
    // "0100001000" therefore opens level 2 in both directions.
    product.levelFlags = "0100000000";  // level 2 may be raised only
    product.levels[1] = 130;
    rates.retail = 20;
    rates.vat = 23;
  }
};

TEST(PriceLevels, RefusedRaiseOnlyKeepsTheLevel) {
  LevelFixture f;
  const auto changes = levelChanges(f.product, f.receipt, f.settings, f.rates);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].outcome, LevelOutcome::Refused);
  EXPECT_DOUBLE_EQ(changes[0].current, 130);
  EXPECT_DOUBLE_EQ(changes[0].proposed, 125);
  // A refused change is still reported with both prices, but applying the list must leave the
  // price and the change date alone.
  const ProductCard after = withLevelChanges(f.product, changes, Date::fromYmd(2024, 3, 9));
  EXPECT_DOUBLE_EQ(after.levels[1], 130);
  EXPECT_TRUE(after.levelsChanged.empty());
}

TEST(PriceLevels, AcceptedChangeIsWrittenAndDated) {
  LevelFixture f;
  // As a mark-up the proposal is 120, above the current 110, so the raise flag is enough.
  f.settings.levels[1].way = 'N';
  f.product.levels[1] = 110;
  const auto changes = levelChanges(f.product, f.receipt, f.settings, f.rates);
  const ProductCard after = withLevelChanges(f.product, changes, Date::fromYmd(2024, 3, 9));
  EXPECT_DOUBLE_EQ(after.levels[1], 120);
  EXPECT_EQ(after.levelsChanged, Date::fromYmd(2024, 3, 9));
}

TEST(PriceLevels, MarginOfAHundredPercentIsNeverWritten) {
  LevelFixture f;
  f.product.levelFlags = "0100001000";  // both directions
  for (double margin : {100.0, 120.0}) {
    // At 100 the margin formula has no result, and at 120 it would give 100 / -0.2 = -500. With
    // both directions allowed, the flags cannot be what stops the write.
    f.rates.retail = margin;
    const auto changes = levelChanges(f.product, f.receipt, f.settings, f.rates);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].outcome, LevelOutcome::NotPositive) << margin;
    EXPECT_DOUBLE_EQ(withLevelChanges(f.product, changes, Date::fromYmd(2024, 3, 9)).levels[1], 130) << margin;
  }
}

TEST(PriceLevels, WhichLevelsAReceiptRecomputes) {
  LevelFixture f;
  f.product.levelFlags = "1111111111";
  for (auto& level : f.settings.levels) level = {'D', 'N', false, ""};
  // Collects the level numbers whatever their outcome, because this test is about which levels are
  // considered, not whether the price is accepted.
  auto levelsOf = [&](const CardPosting& p) {
    std::vector<int> levels;
    for (const LevelChange& c : levelChanges(f.product, p, f.settings, f.rates)) levels.push_back(c.level);
    return levels;
  };
  EXPECT_EQ(levelsOf(f.receipt), (std::vector<int>{1, 2, 3, 4})) << "level 1 needs purchase method M";
  f.settings.purchaseMethod = 'M';
  EXPECT_EQ(levelsOf(f.receipt), (std::vector<int>{0, 1, 2, 3, 4}));
  // Each variant starts as a copy of the accepted receipt, so an empty result comes from the
  // fields changed here.
  CardPosting wz = f.receipt;
  wz.kind = DocumentKind::WZ;
  wz.sign = '-';
  EXPECT_TRUE(levelsOf(wz).empty()) << "only \"+\" positions";
  CardPosting negative = f.receipt;
  negative.quantity = -5;
  EXPECT_TRUE(levelsOf(negative).empty()) << "only positive quantities";
  CardPosting rw = f.receipt;
  rw.kind = DocumentKind::ZW;
  EXPECT_TRUE(levelsOf(rw).empty()) << "ZW is not listed";
  f.settings.levels[2].marginKind = 'N';
  // Level 3 drops out by its rule although its flags are set, level 4 has neither flag, and level
  // 5 stays in with the lower flag alone.
  f.product.levelFlags = "1110011001";
  EXPECT_EQ(levelsOf(f.receipt), (std::vector<int>{0, 1, 4})) << "rule N and levels without flags are left";
}

// Method 'O' takes the receipt's price. Method 'S' averages by quantity: (5 x 10 + 5 x 12) / 10 =
// 11, and (1 x 10 + 2 x 11) / 3 = 10.67 at two decimals. With an old price of 0 or a stock of -5
// there is nothing to average, so the receipt's 12 is taken.
TEST(PriceLevels, PurchasePriceFollowsReceipts) {
  EXPECT_DOUBLE_EQ(followedPurchasePrice('O', 10, 5, 5, 12, 2), 12);
  EXPECT_DOUBLE_EQ(followedPurchasePrice('S', 10, 5, 5, 12, 2), 11);
  EXPECT_DOUBLE_EQ(followedPurchasePrice('S', 0, 5, 5, 12, 2), 12);
  EXPECT_DOUBLE_EQ(followedPurchasePrice('S', 10, -5, 5, 12, 2), 12);
  EXPECT_DOUBLE_EQ(followedPurchasePrice('S', 10, 1, 2, 11, 2), 10.67);
}

}  // namespace
}  // namespace gm::cards
