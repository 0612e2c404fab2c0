// The bulk recalculation of price levels: the conditions choose the goods
// (index bounds, index mask, VAT code), with none the table's own filter
// holds, only the ticked levels change and each is rounded to its field.
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "stocktaking_fixture.h"
#include "warehouse/periods/repricing/price_level_recalculation.h"

namespace gm::repricing {
namespace {

using xbase::Value;

// The four goods differ in index, goods mark and VAT code, so that each condition picks a
// different set. All start with the same levels, and a first level other than 10 marks a card as
// changed.
class PriceLevelRecalculationTest : public documents::ApprovalTest {
 protected:
  PriceLevelRecalculationTest() {
    for (const auto& [index, goods, vat] : {std::tuple{"A1", "T", "23"}, std::tuple{"AB0001", " ", "8"},
                                           std::tuple{"B2", "T", "8"}, std::tuple{"S1", "N", "23"}}) {
      cards::ProductCard p;
      p.index = index;
      p.goods = goods;
      p.vatCode = vat;
      p.levels = {10, 20, 30, 40, 50};
      p.levelFlags = "0000000000";
      set.product(p);
    }
  }
  // The indexes whose first level changed, and the count the run gave.
  std::pair<std::vector<std::string>, int> run(const LevelRecalculation& request) {
    int changed = 0;
    {
      // The block closes the table before products() reads the cards back.
      catalogue::TableUse products(cards::kProductsTable, "");
      products->setOrder(1);
      // The filter decides which cards the recalculation visits, so it is built from the same
      // request and set first.
      products->setFilter(recalculationFilter(request));
      changed = recalculatePriceLevels(*products, request);
    }
    std::vector<std::string> indexes;
    // Sees a change only in the first level, so requests passed here to compare indexes must tick
    // that level.
    for (const cards::ProductCard& p : products())
      if (p.levels[0] != 10) indexes.push_back(catalogue::trimmed(p.index));
    return {indexes, changed};
  }
};

TEST_F(PriceLevelRecalculationTest, TheConditionsChooseTheGoodsThatChange) {
  // The bounds "A" to "A" also take A1 and AB0001, so the upper bound works as a prefix. In the
  // mask each '?' stands for any character, blanks included: "A?0001" padded to 20 takes AB0001
  // but not A1. Twenty '?' set no condition.
  const struct {
    LevelRecalculation request;
    std::vector<std::string> changed;
  } cases[] = {
      {{{true}, "A", "A", std::string(20, '?'), "", 1.1}, {"A1", "AB0001"}},
      {{{true}, "", "", "A?0001" + std::string(14, '?'), "", 1.1}, {"AB0001"}},
      {{{true}, "", "", std::string(20, '?'), "8", 1.1}, {"AB0001", "B2"}},
      {{{true}, "", "", std::string(20, '?'), "", 1.1}, {"A1", "AB0001", "B2", "S1"}},  // no condition: the table's filter
  };
  for (const auto& c : cases) {
    const auto [indexes, count] = run(c.request);
    EXPECT_EQ(indexes, c.changed) << c.request.from << c.request.mask << c.request.vatCode;
    EXPECT_EQ(count, static_cast<int>(c.changed.size()));
    // back to the prices of the fixture for the next case
    LevelRecalculation back = c.request;
    // The same conditions pick the same cards, and rounding to the field brings 10 → 11 → 10 back
    // exactly, which the != 10 test in run relies on.
    back.factor = 1 / c.request.factor;
    run(back);
  }
}

TEST_F(PriceLevelRecalculationTest, OnlyTheTickedLevelsChangeRoundedToTheirFields) {
  LevelRecalculation request;
  request.levels = {false, true, false, true, false};
  request.from = request.to = "B2";
  request.mask = std::string(20, '?');
  // 20 × 1.23456 = 24.6912 is stored as 24.69 and 40 × 1.23456 = 49.3824 as 49.38; the unticked
  // 10, 30 and 50 stay.
  request.factor = 1.23456;
  run(request);
  for (const cards::ProductCard& p : products()) {
    // Indexes are trimmed before comparing, as they may come back padded to the field's width.
    if (catalogue::trimmed(p.index) != "B2") continue;
    EXPECT_EQ(p.levels, (std::array<double, cards::kPriceLevels>{10, 24.69, 30, 49.38, 50}));
  }
}

// Runs the same four goods through the dialog: typeFactor queues the keys, the scripted answers
// settle the question about the count, and recalculate makes the call that uses both.
class PriceLevelDialogTest : public PriceLevelRecalculationTest {
 protected:
  PriceLevelDialogTest() : console_(std::make_unique<console::HeadlessBackend>()), scope_(console_) {
    screen::buildColourRoles(screen::kDefaultColourSlots);
    // This name of the first price level reappears in the closing message.
    set.parameter("MKCCENA1", Value("Zakupu"));
  }
  // PRZELCEN run on the product file with the keys queued before.
  void recalculate() {
    catalogue::TableUse products(cards::kProductsTable, "");
    // PRZELCEN gets no arguments and works on the current work area, so the product file is
    // selected first.
    set.context().extension<table::WorkAreas>().select(products->area());
    xbase::functions().call("PRZELCEN", xbase::ValueList{});
  }
  // Queues a complete form: Space ticks the first level, nine Enters pass the fields before the
  // multiplier, and PgDn accepts. A field added to the form changes the number of Enters.
  void typeFactor(const char* factor) {
    auto& backend = static_cast<console::HeadlessBackend&>(console_.backend());
    backend.push(console::key::Space);  // the first price level
    for (int i = 0; i < 9; ++i) backend.push(console::key::Enter);  // to the multiplier
    backend.pushText(factor);
    backend.push(console::key::PgDn);
  }

  console::Console console_;
  console::ConsoleScope scope_;
};

TEST_F(PriceLevelDialogTest, TheTickedLevelChangesAfterTheCountIsConfirmed) {
  typeFactor("2");
  set.dialogs().answers = {2};  // "NIE" to the count
  recalculate();
  // Guards the back() below, which is undefined on an empty list.
  ASSERT_FALSE(set.dialogs().shown.empty());
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("Przeliczyć ceny w 4 kartotekach ?"));
  // The count was refused, so every card must keep its first level.
  for (const cards::ProductCard& p : products()) EXPECT_DOUBLE_EQ(p.levels[0], 10) << p.index;

  typeFactor("2");
  set.dialogs().answers = {1};
  recalculate();
  EXPECT_EQ(set.dialogs().shown.back(), "Zmienione ceny: Zakupu; w    4 kartotekach");
  for (const cards::ProductCard& p : products()) {
    // The first level doubles from 10 to 20; the second was 20 from the start and must stay there,
    // not become 40.
    EXPECT_DOUBLE_EQ(p.levels[0], 20) << p.index;
    EXPECT_DOUBLE_EQ(p.levels[1], 20) << p.index;
  }
}

TEST_F(PriceLevelDialogTest, AMultiplierOfOneChangesNothingAndNoLevelIsRefused) {
  typeFactor("1");
  recalculate();
  // No question and no message may appear for a factor of 1. It also ensures that the message
  // checked at the end comes from the second run.
  EXPECT_TRUE(set.dialogs().shown.empty());
  auto& backend = static_cast<console::HeadlessBackend&>(console_.backend());
  // The keys of typeFactor without the Space, so the form is accepted with a real multiplier but
  // no level chosen.
  for (int i = 0; i < 9; ++i) backend.push(console::key::Enter);  // no level ticked
  backend.pushText("2");
  backend.push(console::key::PgDn);
  recalculate();
  ASSERT_FALSE(set.dialogs().shown.empty());
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("Nie wybrano żadnej ceny do przeliczenia"));
}

}  // namespace
}  // namespace gm::repricing
