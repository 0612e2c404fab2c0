// The checks and repairs of the card maintenance menus: the product sums
// against the stock cards (with the duplicate control run first), the card
// price, the units, values without stock, the minimum and maximum, the free
// days and the turnover formulas, the minimum and maximum from the issues
// of a period, a sum repair killed in the middle and run again, and one
// that cannot make its message list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/native/directories.h"
#include "platform/xbase/functions.h"
#include "support/child_process.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "support/held_elsewhere.h"
#include "warehouse/cards/card_price_check.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/min_max_stock.h"
#include "warehouse/cards/product_sum_checks.h"
#include "warehouse/cards/stock_card_duplicates.h"
#include "warehouse/cards/turnover_min_max.h"
#include "warehouse/cards/unit_checks.h"
#include "warehouse/cards/work_messages.h"
#include "warehouse/cards/zero_stock_values.h"

namespace gm::cards {
namespace {

using testing::DataSetBuilder;
using xbase::Value;

// Maps just the two limit columns of the product table, for reading the minimum and maximum back
// after a repair.
struct ProductLimits {
  double minimum = 0, maximum = 0;
  // The record's type is a template parameter, so one list of columns can serve a record being
  // filled and a constant one being written.
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("STANMIN", r.minimum); f("STANMAX", r.maximum);
  }
};

// A stock card's order times and its minimum and maximum.
struct TurnoverFields {
  std::string unit = "M", warehouse = "  1", index;
  double orderTime = 4, realisationTime = 10, safety = 2;  // ZAMOWCZAS, REALCZAS, POZUF
  // The 99 marks a card that was not written: a test that finds it again knows the computation
  // left the card alone, which a 0 would not tell.
  double fromIssues = 99, toIssues = 99, minimum = 0, maximum = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index);
    f("ZAMOWCZAS", r.orderTime); f("REALCZAS", r.realisationTime); f("POZUF", r.safety);
    f("MINDOK", r.fromIssues); f("MAXDOK", r.toIssues); f("STANMIN", r.minimum); f("STANMAX", r.maximum);
  }
};

// A product's base unit and its second unit with the factor.
struct ProductUnits {
  std::string index, base, second;
  double secondFactor = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index); f("JEDNMIARY", r.base); f("JEDNMIARY2", r.second); f("PRZEL_JM2", r.secondFactor);
  }
};

// An approved or archived position of a stock card.
struct MovedPosition {
  // Appended both to the approved and to the archived positions, as the columns used are the same.
  // The sign is "-" for an issue and "+" for a receipt.
  std::string unit = "M", warehouse = "  1", index, sign;
  xbase::Date date;
  double quantity = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index); f("PRZYROZ", r.sign); f("DATAD", r.date);
    f("ILOSC", r.quantity);
  }
};

class MaintenanceChecksTest : public ::testing::Test {
 protected:
  MaintenanceChecksTest() {
    set.parameter("PRNTR", Value(0.5)).parameter("MEMKM", Value("T"));
    // The user belongs to the process and not to the data set, so the rights are set for each test
    // here.
    session::UserSession& user = session::UserSession::current();  // may repair
    user.moduleNumber = 5;
    user.user.levels = std::string(25, '1');
  }

  void product(const char* index, double stock, double price = 0, const char* unit = "szt") {
    ProductCard p;
    p.index = index;
    // The stock and the month's opening get the same amount here and in card(), so a product and
    // its cards agree or differ in both sums at once.
    p.stock = p.month.opening = stock;
    p.price = price;
    p.unitOfMeasure = unit;
    set.product(p);
  }
  void card(const char* warehouse, const char* index, double stock, double value = 0) {
    StockCard c;
    c.unit = "M";
    c.warehouse = warehouse;
    c.index = index;
    c.stock = c.month.openingQuantity = stock;
    c.value = value;
    c.unitOfMeasure = "szt";
    set.stockCard(c);
  }
  void lot(const char* index, const char* number, const char* entryUnit, double factor = 0) {
    Lot l;
    l.unit = "M";
    l.warehouse = "  1";
    l.index = index;
    l.number = number;
    l.entryUnit = entryUnit;
    l.unitFactor = factor;
    set.lot(l);
  }
  // Reads the table anew at each call, so the tests see what a repair has written.
  std::vector<ProductCard> products() { return set.records<ProductCard>(kProductsTable); }
  // The stock cards not deleted (a deleted one is blanked).
  std::vector<StockCard> cards() {
    std::vector<StockCard> live;
    for (StockCard& c : set.records<StockCard>(kStockCardsTable))
      if (!c.index.empty() && c.index[0] != ' ') live.push_back(std::move(c));
    return live;
  }
  static std::vector<std::string> indexes(const ProductSumWalk& walk) {
    std::vector<std::string> found;
    // Stored indexes may be padded; the two characters kept are the whole index of the products
    // used here.
    for (const ProductSumFinding& f : walk.findings) found.push_back(f.index.substr(0, 2));
    return found;
  }

  DataSetBuilder set;
};

TEST_F(MaintenanceChecksTest, ProductSumsAreComparedToThreeDecimalsAndRepairedWhereAProductExists) {
  product("A1", 10);  // agrees: 6 + 4
  card("  1", "A1", 6);
  card("  2", "A1", 4);
  // Rounded to three decimals, 5.0004 equals the 5.000 of its card, so B2 is not reported.
  product("B2", 5.0004);  // differs in the fourth decimal only
  card("  1", "B2", 5);
  product("C3", 7);  // the cards hold 3
  card("  1", "C3", 3);
  card("  1", "D4", 2);  // no product card

  // The walk only collects findings; the products change when those findings are given to
  // repairProductSums().
  const ProductSumWalk walk = findProductSumDisagreements();
  ASSERT_EQ(indexes(walk), (std::vector<std::string>{"C3", "D4"}));
  EXPECT_EQ(walk.findings[0].sums, (std::vector<int>{0, 1}));  // current stock and the month's opening
  EXPECT_TRUE(walk.findings[1].productMissing);
  // The answers stand in the order of the findings: C3 is repaired, and D4 is refused because
  // there is no product to write the sum to.
  EXPECT_EQ(repairProductSums(walk.findings), (std::vector<bool>{true, false}));
  EXPECT_DOUBLE_EQ(products().at(2).stock, 3);
  EXPECT_DOUBLE_EQ(products().at(2).month.opening, 3);
  EXPECT_EQ(indexes(findProductSumDisagreements()), std::vector<std::string>{"D4"});

  // The answer has to be queued before the call, which asks for it while running. C3 is already
  // repaired by now, so D4 is what this run still meets.
  set.dialogs().answers = {1};  // TAK
  xbase::functions().call("KAKONTR", {Value("N")});
  const std::vector<std::string>& shown = set.dialogs().shown;
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      catalogue::polish("Wykazano błędów:    3;Nie udało się poprawić     2 kartotek")),
            shown.end());
}

TEST_F(MaintenanceChecksTest, AnEmptyFirstIndexStopsTheSumCheck) {
  // The empty index comes first in index order. A1 disagrees as well, 1 against 2, but the flag
  // alone is asked for here.
  product("", 1);
  product("A1", 1);
  card("  1", "A1", 2);
  EXPECT_TRUE(findProductSumDisagreements().emptyIndex);
}

TEST_F(MaintenanceChecksTest, ADuplicateIsListedByTheCheckAndAddedIntoTheFirstCardByTheRepair) {
  // The product holds 7 = 4 + 3, so its sum agrees with the cards once the two are merged.
  product("A1", 7);
  card("  1", "A1", 4, 8);
  card("  1", "A1", 3, 6);
  // The cases run one after another on the same tables. The check and the refused repair must
  // leave both cards in place, or the last case would have nothing to merge.
  const struct {
    const char* mode;
    std::deque<int> answers;
    std::size_t cardsLeft;
  } cases[] = {{"K", {}, 2}, {"N", {2}, 2}, {"N", {1}, 1}};  // a check; "Rezygnacja"; "Usunąć"
  for (const auto& c : cases) {
    set.dialogs().answers = c.answers;
    checkStockCardDuplicates(std::string(c.mode) == "N");
    EXPECT_EQ(cards().size(), c.cardsLeft) << c.mode;
  }
  // The first card takes over the amounts of the second: stock 4 + 3 = 7 and value 8 + 6 = 14.
  EXPECT_DOUBLE_EQ(cards().at(0).stock, 7);
  EXPECT_DOUBLE_EQ(cards().at(0).value, 14);
  EXPECT_DOUBLE_EQ(cards().at(0).month.openingQuantity, 7);
  EXPECT_TRUE(findProductSumDisagreements().findings.empty());
}

TEST_F(MaintenanceChecksTest, MergedDuplicateTakesTheSetValuesAndAddsTheSums) {
  StockCard first, duplicate;
  first.price = 2;
  first.minimum = 5;
  first.stock = 1;
  first.month.receiptQuantity = 1;
  duplicate.price = 3;
  duplicate.maximum = 9;
  duplicate.stock = 2;
  duplicate.month.receiptQuantity = 2;
  duplicate.year.issueValue = 4;
  first.reserved = {1, 2, 3, 4, 5, 6, 7};
  duplicate.reserved = {10, 20, 30, 40, 50, 60, 70};
  // The order of the arguments matters. The duplicate's price 3 replaces 2, while its minimum,
  // left at 0, does not replace the 5; the maximum 9 comes from the duplicate. Quantities, values
  // and reservations are added, such as 1 + 2 = 3 in stock.
  const StockCard merged = mergedDuplicate(first, duplicate);
  EXPECT_EQ(merged.reserved, (Reservations{11, 22, 33, 44, 55, 66, 77})) << "the duplicate's reservations are kept";
  EXPECT_EQ(merged.price, 3);
  EXPECT_EQ(merged.minimum, 5);
  EXPECT_EQ(merged.maximum, 9);
  EXPECT_EQ(merged.stock, 3);
  EXPECT_EQ(merged.month.receiptQuantity, 3);
  EXPECT_EQ(merged.year.issueValue, 4);
}

TEST_F(MaintenanceChecksTest, CardPriceFromStockCardsOrToControlWithoutStock) {
  product("A1", 4, 2);  // cards worth 10: price 2.50
  card("  1", "A1", 4, 10);
  // The product has no stock to divide by while its card has 1 in stock, so the finding is marked
  // for control.
  product("B2", 0, 2);  // no stock; a card priced 3 with stock
  StockCard priced{"M", "  1", "B2"};
  priced.stock = 1;
  priced.price = 3;
  set.stockCard(priced);
  const std::vector<CardPriceFinding> found = findCardPriceDisagreements().value();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_DOUBLE_EQ(found[0].newPrice, 2.5);
  EXPECT_FALSE(found[0].toControl);
  EXPECT_TRUE(found[1].toControl);
  // Only A1 is written and counted: 10 / 4 = 2.50. The product marked for control keeps its price
  // of 2.
  EXPECT_EQ(repairCardPrices(found), 1);
  EXPECT_DOUBLE_EQ(products().at(0).price, 2.5);
  EXPECT_DOUBLE_EQ(products().at(1).price, 2);
}

// Without stock cards kept there is no price to take; a stock-card file
// that cannot be opened ends the run before any verdict.
TEST_F(MaintenanceChecksTest, TheCardPriceRepairFollowsWhetherStockCardsAreKept) {
  product("A1", 4, 2);  // cards worth 10: price 2.50
  card("  1", "A1", 4, 10);
  const testing::CurrentDirectory here(set.root());
  const std::string agree = catalogue::polish("Weryfikacja zakończona-Ceny są zgodne");
  // With stock cards not kept, the run ends with the message that prices agree and leaves the 2,
  // although the cards would give 2.50.
  set.parameter("MEMKM", Value("N"));
  set.dialogs().answers = {1};  // TAK
  xbase::functions().call("WC", {Value("N")});
  EXPECT_DOUBLE_EQ(products().at(0).price, 2);
  EXPECT_EQ(std::count(set.dialogs().shown.begin(), set.dialogs().shown.end(), agree), 1);

  set.parameter("MEMKM", Value("T"));
  {
    // The stock cards stay held, opened with "X", for as long as this object lives, so the call
    // must come inside the block.
    const testing::HeldElsewhere whole([](const testing::HeldElsewhere::Keep& keep) {
      catalogue::TableUse use(kStockCardsTable, "X");
      return use && keep();
    });
    // The first run already showed the message being counted, so the list is emptied before the
    // second.
    set.dialogs().shown.clear();
    set.dialogs().answers = {1};
    xbase::functions().call("WC", {Value("N")});
    EXPECT_EQ(std::count(set.dialogs().shown.begin(), set.dialogs().shown.end(), agree), 0);
  }
  // Read after the hold has ended: the run that could not open the cards wrote no price.
  EXPECT_DOUBLE_EQ(products().at(0).price, 2);
}

TEST_F(MaintenanceChecksTest, UnitsOfCardsAndLotsTakeTheProductsUnitAndALotWithoutAProductIsLeft) {
  product("A1", 0, 0, "kg");
  card("  1", "A1", 0);  // "szt"
  // A1 has a product in "kg", while Z9 has none and so no unit to compare with.
  for (const char* index : {"A1", "Z9"}) lot(index, "R3E  1", "szt");
  // With false the checks count the differences and write nothing, so the same difference is still
  // there for the calls with true.
  EXPECT_EQ(checkStockCardUnits(false).differing, 1);
  EXPECT_EQ(checkLotUnits(false).differing, 1);
  EXPECT_EQ(checkStockCardUnits(true).written, 1);
  EXPECT_EQ(checkLotUnits(true).written, 1);
  EXPECT_EQ(cards().at(0).unitOfMeasure.substr(0, 2), "kg");
  const std::vector<Lot> lots = set.records<Lot>(kLotsTable);
  EXPECT_EQ(lots.at(0).entryUnit.substr(0, 2), "kg");
  EXPECT_EQ(lots.at(1).entryUnit.substr(0, 3), "szt");
  // The lot of Z9 keeps "szt" and is not counted as differing, so both checks come to 0.
  EXPECT_EQ(checkStockCardUnits(false).differing + checkLotUnits(false).differing, 0);
}

TEST_F(MaintenanceChecksTest, ALotInTheProductsSecondUnitKeepsItAndOneInAForeignUnitTakesTheBaseWithFactorOne) {
  // Appended directly, because product() does not fill the second unit and its factor.
  set.append(kProductsTable, ProductUnits{"A1", "szt", "opak", 12});
  // The base and the second unit are both accepted with their factors. The third lot's unit is
  // neither, so it becomes "szt", and its factor goes from 12 to 1 to fit the base unit.
  const struct {
    const char* number;
    const char* unit;
    double factor;
    const char* repairedUnit;
    double repairedFactor;
  } lots[] = {{"R3E  1", "opak", 12, "opak", 12}, {"R3E  2", "szt", 1, "szt", 1}, {"R3E  3", "kart", 12, "szt", 1}};
  for (const auto& l : lots) lot("A1", l.number, l.unit, l.factor);
  EXPECT_EQ(checkLotUnits(false).differing, 1);
  EXPECT_EQ(checkLotUnits(true).written, 1);
  const std::vector<Lot> repaired = set.records<Lot>(kLotsTable);
  for (std::size_t i = 0; i < std::size(lots); ++i) {
    EXPECT_EQ(catalogue::trimmed(repaired.at(i).entryUnit), lots[i].repairedUnit) << lots[i].number;
    EXPECT_DOUBLE_EQ(repaired.at(i).unitFactor, lots[i].repairedFactor) << lots[i].number;
  }
}

TEST_F(MaintenanceChecksTest, ValuesWithoutStockAreListedByTheirLabels) {
  StockCard c;
  c.value = 0.004;  // rounds to 0
  c.month.openingValue = 5;
  c.year.issueQuantity = 1;
  c.year.issueValue = 3;
  c.year.receiptValue = -2;
  // A value is listed when its own quantity is 0 and it does not round to 0 at two decimals. The
  // opening value 5 has no opening quantity, and the year's receipts of -2 have none either, so a
  // negative value counts too. The year's issues have a quantity of 1 and are left out.
  const std::vector<ZeroStockValue> found = valuesWithoutStock(c, 3, 2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_STREQ(found[0].label, " Wart.pocz.mca   ");
  EXPECT_STREQ(found[1].label, " Wart.przy.roku  ");
  EXPECT_EQ(found[1].value, -2);
}

TEST_F(MaintenanceChecksTest, ProductMinimumAndMaximumAreTheSumsOfTheirStockCards) {
  product("A1", 0);
  // Two cards in two warehouses: 2 + 3 gives the minimum 5, and 20 + 30 the maximum 50.
  for (double minimum : {2.0, 3.0}) {
    StockCard c;
    c.unit = "M";
    c.warehouse = minimum == 2 ? "  1" : "  2";
    c.index = "A1";
    c.minimum = minimum;
    c.maximum = minimum * 10;
    set.stockCard(c);
  }
  const std::optional<MinMaxCount> count = sumMinMaxIntoProducts();
  ASSERT_TRUE(count);
  // Counts products, not cards: two cards were added up into one product.
  EXPECT_EQ(count->done, 1);
  const ProductLimits limits = set.records<ProductLimits>(kProductsTable).at(0);
  EXPECT_DOUBLE_EQ(limits.minimum, 5);
  EXPECT_DOUBLE_EQ(limits.maximum, 50);
}

TEST(MinMaxRules, FreeDaysAndTheTurnoverFormulas) {
  // The 12th and 13th of December 2026 are a Saturday and a Sunday. The 1st of May, 11th of
  // November and 25th of December fall on weekdays that year and are free as holidays. The 24th of
  // December and the 6th of January count as working days.
  const struct {
    int year, month, day;
    bool free;
  } days[] = {{2026, 12, 12, true},  {2026, 12, 13, true}, {2026, 12, 14, false}, {2026, 5, 1, true},
              {2026, 5, 3, true},    {2026, 8, 15, true},  {2026, 11, 11, true},  {2026, 12, 24, false},
              {2026, 12, 25, true},  {2026, 1, 6, false}};
  for (const auto& d : days)
    EXPECT_EQ(isFreeDay(xbase::Date::fromYmd(d.year, d.month, d.day)), d.free) << d.month << "." << d.day;

  // The deviation divides by the number of days: the squares 1, 1, 9 and 9 add up to 20, and 20 /
  // 4 = 5. A day without issues counts as 0.
  const double issues[] = {2, 4, 6, 0};  // mean 3, deviation √5
  const TurnoverMinMax computed = turnoverMinMax(issues, 4, 5, 2);
  // The minimum covers the order time of 4 days, with the deviation multiplied by the safety
  // factor and by √4 = 2. The maximum covers 4 + 5 = 9 days, hence √9 = 3.
  EXPECT_NEAR(computed.minimum, 3 * 4 + 2 * std::sqrt(5.0) * 2, 1e-9);
  EXPECT_NEAR(computed.maximum, 3 * 9 + 2 * std::sqrt(5.0) * 3, 1e-9);
  // No days give 0 for both instead of a division by zero.
  const TurnoverMinMax none = turnoverMinMax({}, 4, 5, 2);
  EXPECT_EQ(none.minimum, 0);
  EXPECT_EQ(none.maximum, 0);
}

TEST_F(MaintenanceChecksTest, TurnoverMinimumAndMaximumFromTheIssuesOfTheWorkingDays) {
  constexpr int kApproved = 77, kArchived = 82;
  const auto day = [](int month, int d) { return xbase::Date::fromYmd(2024, month, d); };
  // The directory must exist and be set before positions are appended to the archive table below,
  // so that writing and computing use the same place.
  native::createDirectories(set.root() + "/ARCH");  // the archive in a directory of its own
  xbase::context().extension<catalogue::CatalogueState>().classDirectories.set("09_MAG", "\\ARCH\\");
  set.append(kStockCardsTable, TurnoverFields{.index = "A1"});
  set.append(kStockCardsTable, TurnoverFields{.index = "B2"});  // locked by another workstation
  // Monday to Friday: issues 10, 0, 20, 0, 10 (the Wednesday's partly archived);
  // receipts and issues outside the period do not count.
  const struct {
    int table;
    const char* sign;
    xbase::Date date;
    double quantity;
  } moved[] = {{kApproved, "-", day(3, 4), 10}, {kApproved, "-", day(3, 6), 15}, {kArchived, "-", day(3, 6), 5},
               {kArchived, "-", day(3, 8), 10}, {kApproved, "+", day(3, 5), 50}, {kApproved, "-", day(3, 9), 70},
               {kApproved, "-", day(4, 30), 6}, {kArchived, "-", day(5, 1), 100}, {kApproved, "-", day(5, 2), 6}};
  for (const auto& m : moved) set.append(m.table, MovedPosition{.index = "A1", .sign = m.sign, .date = m.date, .quantity = m.quantity});

  std::optional<TurnoverCounts> counts;
  {
    // Record 2 is the card of B2. The lock has to last through the computation, which skips that
    // card and counts it instead of failing.
    const testing::HeldElsewhere locked([](const testing::HeldElsewhere::Keep& keep) {
      catalogue::TableUse use(kStockCardsTable, "");
      return use && use->lockRecord(2) && keep();
    });
    // The last argument is false: the results go to MINDOK and MAXDOK, and the card's own minimum
    // and maximum stay as they were.
    counts = computeTurnoverMinMax({"", day(3, 4), day(3, 8), "", "", false});
  }
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->computed, 1);
  EXPECT_EQ(counts->locked, 1);
  std::vector<TurnoverFields> cards = set.records<TurnoverFields>(kStockCardsTable);
  // The five days 10, 0, 20, 0, 10 have a mean of 8 and squares adding up to 280, so the deviation
  // is √56 = 7.48. Days without issues are part of the mean.
  EXPECT_NEAR(cards[0].fromIssues, 61.93, 0.005);  // mean 8 x 4 + 2 x deviation 7.48 x 2
  // The maximum covers 4 + 10 = 14 days: 8 x 14 = 112, plus 2 x √56 x √14 = 56, makes 168.
  EXPECT_NEAR(cards[0].toIssues, 168.00, 0.005);
  EXPECT_EQ(cards[0].minimum, 0);
  EXPECT_EQ(cards[1].fromIssues, 99);

  // The 1st of May is free: its issues go with the day; mean 6, no deviation.
  ASSERT_TRUE(computeTurnoverMinMax({"", day(4, 30), day(5, 2), "A1", "A1", true}));
  cards = set.records<TurnoverFields>(kStockCardsTable);
  EXPECT_NEAR(cards[0].fromIssues, 24, 1e-9);
  EXPECT_NEAR(cards[0].maximum, 84, 1e-9);
  EXPECT_EQ(cards[1].fromIssues, 99) << "out of the index range";
  // The 9th of March has an issue of 70, but the period has no working day to average over, so
  // there is no result.
  EXPECT_FALSE(computeTurnoverMinMax({"", day(3, 9), day(3, 10), "", "", false})) << "a weekend";
}

TEST_F(MaintenanceChecksTest, RepairsDoNothingWithoutTheirMessageList) {
  product("A1", 7, 1);  // the cards hold 3 worth 9: price 3
  card("  1", "A1", 3, 9);
  const testing::CurrentDirectory here(set.root());
  // One answer for each of the two repairs, so that neither stops for want of a confirmation.
  set.dialogs().answers = {1, 1};  // TAK, TAK
  {
    // The message list is held elsewhere while both repairs are called, so they cannot make their
    // own.
    const testing::HeldElsewhere messages([](const testing::HeldElsewhere::Keep& keep) {
      WorkMessages held;
      return held.valid() && keep();
    });
    for (const char* repair : {"KAKONTR", "WC"}) xbase::functions().call(repair, {Value("N")});
  }
  const std::vector<std::string>& shown = set.dialogs().shown;
  EXPECT_EQ(std::count(shown.begin(), shown.end(),
                       catalogue::polish("Nie otwarto zbioru dla komunikatów; funkcja nie zostanie wykonana")),
            1);
  // Both faults are still there, stock 7 against 3 and price 1 against 3: without the list nothing
  // was written.
  EXPECT_DOUBLE_EQ(products().at(0).stock, 7);
  EXPECT_DOUBLE_EQ(products().at(0).price, 1);
}

TEST_F(MaintenanceChecksTest, ASumRepairKilledInTheMiddleIsFinishedByTheNextRun) {
  for (const char* index : {"A1", "B2", "C3"}) {
    product(index, 9);
    card("  1", index, 4);
  }
  set.parameter("PRNTR", Value(30));
  testing::Signal go;
  // The child waits for the signal, so it cannot begin before B2 is locked here; otherwise it
  // might repair all three products.
  testing::ChildProcess repairer([&] {
    go.wait();
    const ProductSumWalk walk = findProductSumDisagreements();
    return repairProductSums(walk.findings).size() == 3;
  });
  {
    CardStore holder(false);  // holds the second product while the first is repaired
    const auto second = holder.findProduct("B2");
    ASSERT_TRUE(second && holder.products().lock(second->recno, false));
    go.post();
    // The table is read again every 20 ms, at most 200 times or about 4 seconds, until the child's
    // repair of A1 is seen.
    for (int tries = 0; tries < 200 && products().at(0).stock != 4; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_DOUBLE_EQ(products().at(0).stock, 4);
    // The child is stopped while B2 is still locked. If the lock were released first, the child
    // could go on and write B2.
    repairer.kill();
  }
  EXPECT_DOUBLE_EQ(products().at(1).stock, 9);
  const ProductSumWalk left = findProductSumDisagreements();
  // A1 keeps its repair although the run was cut off, and the products not reached are found again
  // by comparing the sums. A new run therefore needs no record of where the last one stopped.
  EXPECT_EQ(indexes(left), (std::vector<std::string>{"B2", "C3"}));
  EXPECT_EQ(repairProductSums(left.findings), (std::vector<bool>{true, true}));
  EXPECT_TRUE(findProductSumDisagreements().findings.empty());
}

}  // namespace
}  // namespace gm::cards
