// The figures of the stock-card reports and the texts of their menus, as
// tables of cases.
#include <gtest/gtest.h>

#include "platform/codepage/unicode.h"
#include "warehouse/reports/stock_cards/stock_figures.h"
#include "warehouse/reports/stock_cards/stock_report_computation.h"
#include "warehouse/reports/stock_cards/stock_report_menu.h"
#include "warehouse/reports/stock_cards/stock_report_options.h"

namespace gm::reports::stock_cards {
namespace {

// Checks the stock-card calculations, the report menus and the report options by comparing results
// with values worked out by hand. The figure tests share one card, built afresh on each call, so a
// change to its numbers shifts the expected values in several tests at once. The menu tests build
// a small setting and compare rows, keys and variants. The option tests fill an options object
// step by step and ask it about single products, dates or texts, so within a test the later checks
// depend on the fields set earlier.
cards::StockCard sampleCard() {
  cards::StockCard card;
  card.stock = 10;
  card.value = 55;
  card.price = 5.5;
  // The month's movements give 4 + 8 - 2 = 10 pieces, the same as the card's stock, but 20 + 44 -
  // 11 = 53 in value against the card's 55. The gap of 2 lets a test tell the month-end value from
  // the current one.
  card.month = {.openingQuantity = 4, .openingValue = 20, .receiptQuantity = 8, .receiptValue = 44,
                .issueQuantity = 2, .issueValue = 11};
  // More is issued than opening and receipts together, 3 + 1 - 6 = -2, which is what brings the
  // stock left from last year down to its floor of 0.
  card.year = {.openingQuantity = 3, .openingValue = 15, .receiptQuantity = 1, .receiptValue = 5,
               .issueQuantity = 6, .issueValue = 30};
  card.reserved = {.invoices = 3, .issues = 1, .other = 1, .production = 1, .contracts = 1, .deliveries = 2,
                   .receipts = 1};
  // The minimum lies above the maximum, so a stock of 10 is below the one and above the other, and
  // a single card breaches both limits.
  card.minimum = 12;
  card.maximum = 8;
  return card;
}

// Sets just the two fields the menu tests vary; the price names keep their defaults until a test
// fills them in.
MenuSetting setting(bool productFile, Output output) {
  MenuSetting s;
  s.productFile = productFile;
  s.output = output;
  return s;
}

// Without a price each kind takes the value from the card's own sums, except the stock for sale,
// which is priced from the card. A given price replaces the card's value: 4 pieces at 2.345 give
// 9.38 instead of the month's opening 20.
TEST(StockFigures, KindsTakeTheCardsOwnValuesOrThePrice) {
  struct Case {
    StockKind kind;
    std::optional<double> price;
    StockFigure expected;
  } cases[] = {
      {StockKind::Current, std::nullopt, {10, 55}},
      {StockKind::MonthEnd, std::nullopt, {10, 53}},
      {StockKind::MonthStart, std::nullopt, {4, 20}},
      {StockKind::YearStart, std::nullopt, {3, 15}},
      // reserved 3+1+1+1+1-2-1 = 4: 6 left for sale at the card price
      {StockKind::ForSale, std::nullopt, {6, 33}},
      {StockKind::MonthStart, 2.345, {4, 9.38}},
  };
  for (const Case& c : cases) EXPECT_EQ(stockOfKind(sampleCard(), c.kind, c.price, 2), c.expected);
}

TEST(StockFigures, ReservationsLimitsAndLastYear) {
  // The figures come out as reserved, stock, free and short. Either free or short is 0: stock 10
  // with 4 reserved leaves 6 free, while stock 3 with 5 reserved is 2 short.
  EXPECT_EQ(reservationFigures(10, 4), (ReservationFigures{4, 10, 6, 0}));
  EXPECT_EQ(reservationFigures(3, 5), (ReservationFigures{5, 3, 0, 2}));
  const cards::StockCard card = sampleCard();
  // The third figure is the distance from the limit, counted as a positive number in both
  // directions: 12 - 10 for the minimum and 10 - 8 for the maximum.
  EXPECT_EQ(limitFigures(card, LimitCheck::BelowMinimum), (LimitFigures{10, 12, 2}));
  // The check to issue first takes off the 4 reserved pieces, so 6 is compared with the minimum of
  // 12 and 6 are missing.
  EXPECT_EQ(limitFigures(card, LimitCheck::BelowMinimumToIssue), (LimitFigures{6, 12, 6}));
  EXPECT_EQ(limitFigures(card, LimitCheck::AboveMaximum), (LimitFigures{10, 8, 2}));
  EXPECT_TRUE(limitBreached(card, LimitCheck::BelowMinimum));
  EXPECT_FALSE(limitBreached(card, LimitCheck::BelowMaximum));
  EXPECT_TRUE(limitBreached(card, LimitCheck::AboveMaximum));
  EXPECT_EQ(leftFromLastYear(card.year), 0);
  // Receipts count towards what is left, 5 + 1 - 2 = 4; opening less issues alone would give 3.
  cards::PeriodSums year;
  year.openingQuantity = 5;
  year.receiptQuantity = 1;
  year.issueQuantity = 2;
  EXPECT_EQ(leftFromLastYear(year), 4);
}

// The stock is split into the part used within one year, the part used within the second and the
// part beyond both, and the three parts add up to the stock. A stock equal to the usage falls
// wholly into the first year.
TEST(StockFigures, DepreciationAgainstAYearsUsage) {
  struct Case {
    double stock, usage;
    DepreciationFigures expected;
  } cases[] = {
      {10, 4, {4, 4, 2}},    // two years' usage cover 8, 2 lie beyond
      {10, 12, {10, 0, 0}},  // one year's usage covers it all
      {10, 10, {10, 0, 0}},
      {10, 0, {0, 0, 10}},   // no usage: all beyond
      {0, 5, {0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(depreciationFigures(c.stock, c.usage), c.expected) << c.stock << " " << c.usage;
}

TEST(StockReportMenu, RowsByOutputAndTheirKeys) {
  // Each output has its own row set: the printer has 17 rows, the screen 15, and the spreadsheet
  // keeps row 13 as an empty text, so the place in the list stays taken.
  const auto rows = [](Output output) { return reportMenuRows(setting(false, output)); };
  const std::vector<std::string> printer = rows(Output::Printer);
  ASSERT_EQ(printer.size(), 17u);
  EXPECT_EQ(printer[12], codepage::pl852("D Rotacja wg obrotów"));
  EXPECT_EQ(rows(Output::Spreadsheet)[12], "");
  EXPECT_EQ(rows(Output::Screen).size(), 15u);
  // Rows count from 1 here, while the vector counts from 0. The keys do not simply follow the
  // alphabet: row 15 answers to G and row 16 to F, so a key cannot be worked out from the row
  // number.
  struct Case {
    int row;
    char key;
  } cases[] = {{1, '1'}, {9, '9'}, {10, 'A'}, {14, 'E'}, {15, 'G'}, {16, 'F'}, {17, 'Z'}};
  for (const Case& c : cases) EXPECT_EQ(reportKeyOfRow(printer, c.row), c.key) << c.row;
  MenuSetting named = setting(true, Output::Printer);
  // The fourth price name stands before the third in the row's text, so swapping the two names
  // would change the expected line.
  named.priceName3 = "hurtowa";
  named.priceName4 = "detaliczna";
  const std::vector<std::string> product = reportMenuRows(named);
  EXPECT_EQ(product[9], codepage::pl852("A Cena i marża detaliczna i hurtowa"));
}

// The digit a user sees and the variant it stands for may differ: for the product file the item
// shown as 2 runs variant 3, while for the cards the item shown as 3 runs variant 3. Code that
// starts a report has to use the variant and not the digit in the text. A report without variants
// gives an empty list.
TEST(StockReportMenu, VariantsOfTheStockReport) {
  const std::vector<VariantItem> product = variantItems('1', setting(true, Output::Screen));
  ASSERT_EQ(product.size(), 4u);
  EXPECT_EQ(product[1].text, codepage::pl852("2 Stany dla poszczególnych indeksów-il./wart."));
  EXPECT_EQ(product[1].variant, '3');
  const std::vector<VariantItem> cards = variantItems('1', setting(false, Output::Printer));
  EXPECT_EQ(cards[2].text, codepage::pl852("3 Stany dla poszczególnych indeksów w magazynach"));
  EXPECT_EQ(cards[2].variant, '3');
  EXPECT_TRUE(variantItems('8', {}).empty());
  EXPECT_EQ(defaultVariant('4'), '5');
}

TEST(StockReportOptions, RangesAreValuesAndServicesStayOut) {
  StockReportOptions o;
  o.productFile = true;
  // The upper bound holds quotes and an operator, yet it is compared as plain characters. It also
  // takes in longer indexes that begin with it, so the same text followed by 1 is still selected,
  // while D01 lies beyond it.
  o.index = {"B", "C\".or.\""};
  cards::ProductCard service;
  // The index BX1 is inside the range, so it is the goods kind N alone that keeps this product
  // out.
  service.index = "BX1";
  service.goods = "N";
  EXPECT_FALSE(o.nameSelected(service)) << "a range never lets services in";
  struct Case {
    const char* index;
    bool selected;
  } cases[] = {{"BX1", true}, {"C\".or.\"1", true}, {"A01", false}, {"D01", false}};
  for (const Case& c : cases) EXPECT_EQ(o.inRanges("", c.index, "szt"), c.selected) << c.index;
  // Each question mark stands for one character, and the mask works together with the range: BX1
  // passes both, BX2 fails on its last character.
  o.indexMask = "??1";
  EXPECT_TRUE(o.inRanges("", "BX1", "szt"));
  EXPECT_FALSE(o.inRanges("", "BX2", "szt"));
  o.unitOfMeasure = "kg";
  EXPECT_FALSE(o.inRanges("", "BX1", "szt"));
  EXPECT_FALSE(o.inRanges("", "BX1", "   ")) << "an empty unit never matches a given one";
}

TEST(StockReportOptions, FilterBlockDescribesTheSelection) {
  StockReportOptions o;
  o.report = '8';
  // A bound of blanks counts as not given, so just the upper end is described, and the trailing
  // blank of the other bound is dropped.
  o.index = {"    ", "A10 "};
  o.warehouse = {"A1", ""};
  o.zeroReservations = false;
  const std::vector<std::string> lines = describe(o, "PLN", 3, 20);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Filtr:  Magazyn od:A1   Indeks do:A10") << "a warehouse code keeps its letters";
  EXPECT_EQ(lines[1], "Stan akt.#0  Stany zarezerwowane#0");
  EXPECT_EQ(lines[2], std::string(20, '='));
  // For this report the block opens with the currency line, ahead of the filter, and the condition
  // on the CN code is joined to that same line.
  o.report = '1';
  o.zeroStocks = true;
  EXPECT_EQ(describe(o, "PLN", 3, 20).front(), "Waluta: PLN");
  o.emptyCnCodeOnly = true;
  EXPECT_EQ(describe(o, "PLN", 3, 20).front(), "Waluta: PLN Bez kodu CN");
}

TEST(StockReportOptions, NoMovementLooksAtTheChosenMovements) {
  const xbase::Date day = xbase::Date::fromYmd(2026, 6, 1), before = xbase::Date::fromYmd(2026, 5, 1),
                    after = xbase::Date::fromYmd(2026, 7, 1);
  // Movement 1 looks at the last issue, 2 at the last receipt and 3 at the later of the two. A
  // card is without movement when that date lies before the chosen day, or when it has no such
  // date at all.
  struct Case {
    int movement;
    xbase::Date lastIssue, lastReceipt;
    bool without;
    xbase::Date shown;
  } cases[] = {{1, before, after, true, before},   {1, after, before, false, after},
               {2, after, before, true, before},   {2, before, after, false, after},
               {3, before, before, true, before},  {3, before, after, false, after},
               {3, {}, {}, true, {}}};
  StockReportOptions o;
  o.day = day;
  for (const Case& c : cases) {
    o.movement = c.movement;
    EXPECT_EQ(o.withoutMovement(c.lastIssue, c.lastReceipt), c.without) << c.movement;
    EXPECT_EQ(o.lastMovement(c.lastIssue, c.lastReceipt), c.shown) << c.movement;
  }
  o.day = {};
  EXPECT_TRUE(o.withoutMovement(after, after)) << "without a day every card counts";
  // a last movement before the skip day leaves the card out; none at all keeps it
  o.day = day;
  o.movement = 3;
  // With movement 3 the later date decides: an issue in 2020 alone falls before the skip day, but
  // a receipt in May 2026 beside it brings the card back in.
  o.skipBefore = xbase::Date::fromYmd(2021, 1, 1);
  EXPECT_FALSE(o.withoutMovement(xbase::Date::fromYmd(2020, 5, 1), {}));
  EXPECT_TRUE(o.withoutMovement(xbase::Date::fromYmd(2020, 5, 1), before));
  EXPECT_TRUE(o.withoutMovement({}, {}));
}

// The flag tells whether the given price is gross. 123 gross at 23% gives 100 net, and 9.99 net at
// 8% gives 10.7892, rounded to 10.79. The margin is a share of the selling price and not of the
// cost: (50 - 60) / 50 is -20%.
TEST(StockReportFigures, NetAndGrossPricesAndMargins) {
  EXPECT_EQ(netAndGross(123, true, 23), (NetAndGross{100, 123}));
  EXPECT_EQ(netAndGross(100, false, 23), (NetAndGross{100, 123}));
  EXPECT_EQ(netAndGross(10, true, 0), (NetAndGross{10, 10}));
  EXPECT_EQ(netAndGross(9.99, false, 8), (NetAndGross{9.99, 10.79}));
  EXPECT_DOUBLE_EQ(marginPercent(100, 80), 20);
  EXPECT_DOUBLE_EQ(marginPercent(0, 80), 0) << "no selling price, no margin";
  EXPECT_DOUBLE_EQ(marginPercent(50, 60), -20);
}

TEST(StockReportOptions, LevelsOfIndexGroups) {
  // The levels come out sorted and end with the full index length, which is not repeated when it
  // is given. A length of 0 or one above 6 is dropped and sets the bad flag, while the usable
  // lengths stay.
  struct Case {
    const char* lengths;
    std::vector<int> levels;
    bool bad;
  } cases[] = {{"2 4", {2, 4, 6}, false},      {"", {6}, false},          {"4 2", {2, 4, 6}, false},
               {"0 3", {3, 6}, true},          {"9", {6}, true},          {"6", {6}, false},
               {"1 2 3 4 5", {1, 2, 3, 4, 5, 6}, false}};
  for (const Case& c : cases) {
    const GroupLevels levels = groupLevels(c.lengths, 6);
    EXPECT_EQ(levels.lengths, c.levels) << c.lengths;
    EXPECT_EQ(levels.bad, c.bad) << c.lengths;
  }
}

TEST(StockReportOptions, PriceLevelsByTheirExpression) {
  // Letter case and a trailing blank do not matter. The result -1 covers any expression that names
  // no numbered level, so it cannot tell cenaakt from an unknown text.
  EXPECT_EQ(priceLevelOf("cenaakt"), -1);
  EXPECT_EQ(priceLevelOf("KC->cenaza"), 0);
  EXPECT_EQ(priceLevelOf("kc->CENAD "), 3);
  EXPECT_EQ(priceLevelOf("KC->cenam"), 4);
  EXPECT_EQ(priceLevelOf("anything"), -1);
}

TEST(StockReportOptions, ChosenMonthBeforeTheCardsMonth) {
  // Months are compared with their century: 9912 means December 1999 and so comes before 2605,
  // although as text it would sort after it. An equal month is refused like a later one, and month
  // 00 has its own message on either side.
  struct Case {
    const char *chosen, *cardMonth, *refusal;
  } cases[] = {{"2603", "2605", ""},
               {"9912", "2605", ""},
               {"2605", "2605", "M-c wybrany powinien być mniejszy od aktualnego"},
               {"2400", "2605", "Podaj m-c różny od 00; Zestawienie nie zostanie wykonane"},
               {"2607", "2605", "M-c wybrany powinien być mniejszy od aktualnego"},
               {"2603", "2600", "Bilans Otwarcia!!! -Zestawienie nie zostanie wykonane"}};
  for (const Case& c : cases)
    EXPECT_EQ(chosenMonthRefusal(c.chosen, c.cardMonth), codepage::pl852(c.refusal)) << c.chosen << " " << c.cardMonth;
  EXPECT_EQ(fullMonth("2603"), 202603);
  EXPECT_EQ(fullMonth("9912"), 199912);
  // the century rule of the warehouse month: from 1971
  EXPECT_EQ(fullMonth("7101"), 197101);
  // Years below 71 belong to the 2000s, so 60 becomes 2060. A text too short to hold year and
  // month gives 0.
  EXPECT_EQ(fullMonth("6012"), 206012);
  EXPECT_EQ(fullMonth("26"), 0);
}

TEST(StockReportOptions, StockDayWithinTheCardsYear) {
  // The earliest day accepted is the first of January of the card month's year, that day included.
  // The year takes its century from the month, so 9912 allows June 1999, and an empty day passes.
  const struct Case {
    xbase::Date day;
    const char *cardMonth, *refusal;
  } cases[] = {{xbase::Date::fromYmd(2026, 1, 1), "2605", ""},
               {xbase::Date::fromYmd(2025, 12, 31), "2605", "Data ma być większa od 26.01.01"},
               {xbase::Date::fromYmd(1999, 6, 1), "9912", ""},
               {xbase::Date(), "2605", ""}};
  for (const Case& c : cases) EXPECT_EQ(stockDayRefusal(c.day, c.cardMonth), codepage::pl852(c.refusal)) << c.cardMonth;
}

}  // namespace
}  // namespace gm::reports::stock_cards
