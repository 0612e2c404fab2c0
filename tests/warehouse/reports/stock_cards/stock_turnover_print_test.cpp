// The stock-card reports that list what moved each card under it (the
// month's and the year's turnover, the PKWiU turnover on a day, the
// rotation of deliveries), printed over real card and document tables.
#include "stock_report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/xbase/clock.h"
#include "support/scripted_dialogs.h"
#include "warehouse/cards/lot_code.h"

namespace gm::reports::stock_cards {
namespace {

class StockTurnoverPrint : public StockReportPrint {
 protected:
  // The printed lines from the first one starting with `from` up to the
  // first starting with `to` (or the end), without their trailing blanks.
  static std::vector<std::string> between(const std::vector<std::string>& lines, std::string_view from,
                                          std::string_view to) {
    const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(from); });
    const auto last = std::find_if(first, lines.end(), [&](const std::string& l) { return l.starts_with(to); });
    std::vector<std::string> found;
    for (auto line = first; line != last; ++line) found.push_back(line->substr(0, line->find_last_not_of(' ') + 1));
    while (!found.empty() && found.back().empty()) found.pop_back();
    return found;
  }

  // March 2026: the card of C3 (8 at 2.50) and an empty card of D4, both in
  // warehouse 1.
  void cardsOfTheYear() {
    set.parameter("MKCMC", Value("2603")).parameter("A_ROU2", Value(2));
    pricedProduct("C3", {}, "", "Zawias");
    pricedProduct("D4", {}, "", "Blacha");
    cardOfC3(8, 20, 0);
    cards::StockCard d4;
    d4.warehouse = "  1";
    d4.index = "D4";
    set.stockCard(d4);
  }

  // Report D's days (deliveries from 1 January, no movement from March to
  // May) and the cards of C3 and D4 in warehouse 1 with their stock.
  void rotationCards(double stock) {
    set.parameter("DAT1", Value(xbase::Date::fromYmd(2026, 1, 1))).parameter("DAT2", Value(xbase::Date::fromYmd(2026, 3, 1)));
    set.parameter("DAT3", Value(xbase::Date::fromYmd(2026, 5, 31)));
    pricedProduct("C3", {}, "", "Zawias");
    pricedProduct("D4", {}, "", "Blacha");
    for (const char* index : {"C3", "D4"}) {
      cards::StockCard c;
      c.warehouse = "  1";
      c.index = index;
      c.stock = stock;
      set.stockCard(c);
    }
  }

  // A card of C3 that moved in the month: its start, receipts and issues at 2.50.
  void turnoverCard(const char* warehouse, double opening, double receipts, double issues) {
    cards::StockCard c;
    c.warehouse = warehouse;
    c.index = "C3";
    c.price = 2.5;
    c.stock = opening + receipts - issues;
    c.month = {.openingQuantity = opening, .openingValue = opening * 2.5, .receiptQuantity = receipts,
               .receiptValue = receipts * 2.5, .issueQuantity = issues, .issueValue = issues * 2.5};
    set.stockCard(c);
  }
};

TEST_F(StockTurnoverPrint, MonthsTurnoverListsEachCardsPositions) {
  set.parameter("MKCMC", Value("2605")).parameter("A_ROU2", Value(2)).parameter("MKCWAL0", Value("ZLN"));
  pricedProduct("C3", {}, "", "Zawias");
  turnoverCard("  1", 10, 5, 2);
  turnoverCard("  2", 0, 1, 0);
  using documents::DocumentSet;
  movement(DocumentSet::Approved, "+", {2026, 5, 2}, 5, "2605", "C3", "PZ", "Hurtownia");
  movement(DocumentSet::Approved, "-", {2026, 5, 3}, 2, "2605");
  movement(DocumentSet::Approved, "+", {2026, 4, 30}, 100, "2604");  // another month
  const std::string rule(129, '-'), doubleRule(129, '=');
  // each warehouse headed and totalled; a card's month, then its positions
  // at their own price; the totals are the values of the card lines
  const std::vector<std::string> expected{
      "MAGAZYN:  1",
      "C3     szt    Zawias                                            2.50",
      "                10.000         25.00         5.000         12.50         2.000          5.00        13.000         32.50",
      "02.05.26 PZ+ 1          1             2.50         5.000         12.50                             Hurtownia",
      "03.05.26 WZ- 2          1             2.50                                     2.000          5.00",
      rule,
      "RAZEM MAG.:  1                 25.00                       12.50                        5.00                       32.50",
      doubleRule,
      "MAGAZYN:  2",
      "C3     szt    Zawias                                            2.50",
      "                 0.000          0.00         1.000          2.50         0.000          0.00         1.000          2.50",
      rule,
      "RAZEM MAG.:  2                  0.00                        2.50                        0.00                        2.50",
      rule,
      "OGÓŁEM:                        25.00                       15.00                        5.00                       35.00"};
  EXPECT_EQ(between(print("KM", "7", "1"), "MAGAZYN:  1", "\f"), expected);
}

TEST_F(StockTurnoverPrint, MonthsTurnoverConvertsEachPositionFromTheZlotyOfItsDate) {
  set.parameter("MKCMC", Value("2605")).parameter("A_ROU2", Value(2));
  set.rate({"EUR", xbase::today(), "1/A", 3.9, 4.1, 4.0, 1});
  set.parameter("WALCENW", Value("ZLN")).parameter("WALWYDR", Value("EUR"));
  pricedProduct("C3", {}, "", "Zawias");
  turnoverCard("  1", 0, 2, 0);
  using documents::DocumentSet;
  // both at 2.50: of old zlotys before 1995 (10,000 to a new one), of new
  // ones after, four of which make a euro
  movement(DocumentSet::Approved, "+", {1994, 12, 30}, 10000, "2605");
  movement(DocumentSet::Approved, "+", {2026, 5, 2}, 1, "2605");
  const std::vector<std::string> lines = print("KM", "7", "1");
  const std::vector<std::string> old = containing(lines, "30.12.94 PZ+");
  const std::vector<std::string> current = containing(lines, "02.05.26 PZ+");
  ASSERT_EQ(old.size(), 1u);
  ASSERT_EQ(current.size(), 1u);
  EXPECT_EQ(words(old[0]), (std::vector<std::string>{"30.12.94", "PZ+", "1", "1", "0.00", "10000.000", "0.63"}));
  EXPECT_EQ(words(current[0]), (std::vector<std::string>{"02.05.26", "PZ+", "2", "1", "0.63", "1.000", "0.63"}));
}

TEST_F(StockTurnoverPrint, MonthsTurnoverOfTheProductFileNamesThePositionsWarehouse) {
  set.parameter("MKCMC", Value("2605")).parameter("A_ROU2", Value(2)).parameter("MKCWAL0", Value("ZLN"));
  ProductWithCode p;
  p.card.index = "C3";
  p.card.name = "Zawias";
  p.card.goods = "T";
  p.card.unitOfMeasure = "szt";
  p.card.price = 3;
  p.card.month = {.opening = 10, .receipts = 5, .issues = 0};
  set.append(cards::kProductsTable, p);
  movement(documents::DocumentSet::Approved, "+", {2026, 5, 2}, 5, "2605");
  // the warehouse column takes the page beyond 132 columns: the prices take
  // their narrow picture
  set.parameter("MEMGR", Value("99999.99")).parameter("DL_C", Value(8));
  const std::vector<std::string> expected{
      "C3     szt    Zawias                                       3.00",
      "                10.000         30.00         5.000         15.00         0.000          0.00        15.000         45.00",
      "  1 02.05.26 PZ+ 1          1        2.50         5.000         12.50"};
  EXPECT_EQ(between(print("KC", "7", "1"), "C3 ", "-----"), expected);
  // too wide still with every narrow picture: said so
  testing::ScriptedDialogs dialogs;
  set.context().setDialogPort(&dialogs);
  for (const char* width : {"DL_C", "DL_I", "DL_W"}) set.parameter(width, Value(20));
  print("KC", "7", "1");
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{codepage::pl852("Wydruk szerszy niż 132!")});
}

TEST_F(StockTurnoverPrint, YearsTurnoverMonthByMonth) {
  set.parameter("MKCMC", Value("2603")).parameter("A_ROU2", Value(2));
  pricedProduct("C3", {}, "", "Zawias");
  cardOfC3(8, 20, 0);
  useArchive();
  using documents::DocumentSet;
  movement(DocumentSet::Archive, "+", {2026, 1, 10}, 4, "2601");
  movement(DocumentSet::Approved, "-", {2026, 2, 3}, 2, "2602");
  movement(DocumentSet::Approved, "+", {2026, 3, 3}, 1, "2603");
  movement(DocumentSet::Approved, "+", {2025, 12, 3}, 50, "2512");  // the year before
  // from the start of the year (8 worth 20.00) month by month, the
  // archived receipt of January too; the cards' month ends the card
  const std::vector<std::string> expected{
      "  1 C3     szt    Zawias                                            0.00",
      "01               8.000         20.00         4.000         10.00",
      "02              12.000         30.00                                     2.000          5.00",
      "03              10.000         25.00         1.000          2.50                                    11.000         27.50"};
  EXPECT_EQ(between(print("KM", "C", "1"), "  1 C3 ", "  2 "), expected);
  set.parameter("MKCMC", Value("2601"));
  EXPECT_EQ(between(print("KM", "C", "1"), "  1 C3 ", "  2 "), std::vector<std::string>{expected.front()})
      << "in January the card alone";
}

TEST_F(StockTurnoverPrint, YearsTurnoverSumsEachCardsMonthsFromThePositionsOfTheYear) {
  cardsOfTheYear();
  useArchive();
  using documents::DocumentSet;
  // January: an approved and an archived receipt; February: two issues
  movement(DocumentSet::Approved, "+", {2026, 1, 20}, 3, "2601");
  movement(DocumentSet::Archive, "+", {2026, 1, 5}, 1, "2601");
  movement(DocumentSet::Approved, "-", {2026, 2, 10}, 1, "2602");
  movement(DocumentSet::Approved, "-", {2026, 2, 3}, 2, "2602");
  // none of the cards' months of the year: later, the year before and after
  movement(DocumentSet::Approved, "+", {2026, 4, 2}, 9, "2604");
  movement(DocumentSet::Approved, "+", {2025, 3, 3}, 50, "2503");
  movement(DocumentSet::Archive, "-", {2027, 1, 3}, 70, "2701");
  // D4's own receipt and one of an index without a card
  movement(DocumentSet::Approved, "+", {2026, 3, 3}, 6, "2603", "D4");
  movement(DocumentSet::Approved, "+", {2026, 2, 1}, 7, "2602", "X9");
  // each month's start, receipts, issues (no figure for 0); the cards'
  // month with its end
  std::vector<std::vector<std::string>> months;
  for (const std::string& line : between(print("KM", "C", "1"), "  1 C3 ", "  2 "))
    if (line.starts_with("0")) months.push_back(words(line));
  const std::vector<std::vector<std::string>> expected{
      {"01", "8.000", "20.00", "4.000", "10.00"}, {"02", "12.000", "30.00", "3.000", "7.50"},
      {"03", "9.000", "22.50", "9.000", "22.50"}, {"01"},
      {"02"},                                     {"03", "6.000", "15.00", "6.000", "15.00"}};
  EXPECT_EQ(months, expected);
}

TEST_F(StockTurnoverPrint, YearsTurnoverExportedListsEachCardWithItsMonths) {
  cardsOfTheYear();
  movement(documents::DocumentSet::Approved, "-", {2026, 2, 3}, 2, "2602");
  movement(documents::DocumentSet::Approved, "+", {2026, 3, 3}, 6, "2603", "D4");
  // each card (its warehouse and index first), then its months: the
  // start, receipts and issues, the cards' month with its end; none
  // carried from one card to the next
  const std::vector<std::vector<std::string>> rows = csvRows("KM", "C", "1");
  const auto card = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.size() > 1 && row[1] == "C3"; });
  ASSERT_GE(rows.end() - card, 8);
  std::vector<std::vector<std::string>> shown(card, card + 8);
  for (const std::size_t line : {0, 4}) shown[line].resize(2);
  const std::vector<std::vector<std::string>> expected{
      {"1", "C3"},
      {"01", "8.000", "20.00", "", "", "", "", "", ""},
      {"02", "8.000", "20.00", "", "", "2.000", "5.00", "", ""},
      {"03", "6.000", "15.00", "", "", "", "", "6.000", "15.00"},
      {"1", "D4"},
      {"01", "", "", "", "", "", "", "", ""},
      {"02", "", "", "", "", "", "", "", ""},
      {"03", "", "", "6.000", "15.00", "", "", "6.000", "15.00"}};
  EXPECT_EQ(shown, expected);
}

TEST_F(StockTurnoverPrint, PkwiuTurnoverOnADay) {
  set.parameter("MKCMC", Value("2605")).parameter("DATADO", Value(xbase::Date::fromYmd(2026, 5, 10)));
  pricedProduct("C3", {}, "10.11", "Zawias", "", "AB");
  pricedProduct("D4", {}, "10.11", "Blacha", "", "AB");
  pricedProduct("E5", {}, "20.30", "Kolek", "", "XY");
  for (const char* index : {"C3", "D4", "E5"}) {
    cards::StockCard c;
    c.warehouse = "  1";
    c.index = index;
    c.month.openingQuantity = 10;
    c.month.openingValue = 25;
    set.stockCard(c);
  }
  using documents::DocumentSet;
  movement(DocumentSet::Approved, "+", {2026, 5, 2}, 4, "2605");
  movement(DocumentSet::Approved, "-", {2026, 5, 3}, 2, "2605", "D4");
  movement(DocumentSet::Approved, "-", {2026, 5, 20}, 1, "2605");  // after the day
  const std::string rule(132, '-');
  const struct Case {
    int grouping, documents;
    std::vector<std::string> lines;
  } cases[] = {
      // by index with each document: the cards of no PKWiU and no movement
      // (A1, B2) and their empty groups are left out
      {1, 1, {"PKWiU:10.11", std::string(25, '-'), "Rodz.T:AB", "C3 Zawias",
              "PZ+1                                                     4.000         10.00",
              "Razem indeks                10.000         25.00         4.000         10.00         0.000          0.00        14.000         35.00",
              "D4 Blacha",
              "WZ-2                                                                                 2.000          5.00",
              "Razem indeks                10.000         25.00         0.000          0.00         2.000          5.00         8.000         20.00",
              rule,
              "Razem Rodz.Tow.             20.000         50.00         4.000         10.00         2.000          5.00        22.000         55.00",
              rule,
              "Razem PKWiU                 20.000         50.00         4.000         10.00         2.000          5.00        22.000         55.00",
              "PKWiU:20.30", std::string(25, '-'), "Rodz.T:XY", "E5 Kolek",
              "Razem indeks                10.000         25.00         0.000          0.00         0.000          0.00        10.000         25.00",
              rule,
              "Razem Rodz.Tow.             10.000         25.00         0.000          0.00         0.000          0.00        10.000         25.00",
              rule,
              "Razem PKWiU                 10.000         25.00         0.000          0.00         0.000          0.00        10.000         25.00",
              std::string(132, '='), rule,
              "Razem mag.                  30.000         75.00         4.000         10.00         2.000          5.00        32.000         80.00",
              std::string(132, '='),
              "Razem                       30.000         75.00         4.000         10.00         2.000          5.00        32.000         80.00"}},
      // by PKWiU: a line per code
      {3, 2, {"  1 10.11                 20.000         50.00         4.000         10.00         2.000          5.00        22.000         55.00",
              "  1 20.30                 10.000         25.00         0.000          0.00         0.000          0.00        10.000         25.00"}}};
  for (const Case& c : cases) {
    set.parameter("A_GRUPB", Value(c.grouping)).parameter("A_DOKB", Value(c.documents));
    const std::vector<std::string> lines = print("KM", "B", "2");
    EXPECT_EQ(between(lines, c.lines.front(), c.grouping == 1 ? "\f" : "===="), c.lines) << c.grouping;
  }
  // by kind of goods the kinds are the lines
  set.parameter("A_GRUPB", Value(2));
  const std::vector<std::string> byKind = print("KM", "B", "2");
  EXPECT_EQ(containing(byKind, "  1 AB ").size(), 1u);
  EXPECT_EQ(words(containing(byKind, "  1 AB ").at(0)).back(), "55.00");
  // only the WZ documents: the receipt is not counted
  set.parameter("A_RODZB", Value(3));
  EXPECT_EQ(words(containing(print("KM", "B", "2"), "Razem   ").at(0)).back(), "70.00");
  // by PKWiU a code of two kinds is still one line
  pricedProduct("F6", {}, "10.11", "Rura", "", "ZZ");
  cards::StockCard f6;
  f6.warehouse = "  1";
  f6.index = "F6";
  f6.month.openingQuantity = 1;
  f6.month.openingValue = 5;
  set.stockCard(f6);
  set.parameter("A_GRUPB", Value(3)).parameter("A_RODZB", Value(1));
  const std::vector<std::string> codes = containing(print("KM", "B", "2"), "  1 10.11 ");
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(words(codes[0]).back(), "60.00");
}

TEST_F(StockTurnoverPrint, RotationOfDeliveries) {
  rotationCards(6);
  using documents::DocumentSet;
  movement(DocumentSet::Approved, "+", {2026, 1, 10}, 4, "2601");
  movement(DocumentSet::Approved, "+", {2026, 2, 10}, 3, "2602");
  movement(DocumentSet::Approved, "-", {2026, 2, 20}, 1, "2602");
  movement(DocumentSet::Approved, "+", {2026, 1, 10}, 4, "2601", "D4");
  movement(DocumentSet::Approved, "-", {2026, 4, 1}, 1, "2604", "D4");  // moved in the quiet time
  const std::vector<std::string> lines = print("KM", "D", "1");
  // the last delivery before the quiet time and the last issue; D4 moved
  // within it and is not slow
  const std::vector<std::string> expected{
      "  1 C3     Zawias",
      "  PZ2                1  10.02.26            3.000         0.000         6.000             20.02.26"};
  EXPECT_EQ(between(lines, "  1 C3 ", "\f"), expected);
  EXPECT_TRUE(containing(lines, "D4 ").empty());
  EXPECT_EQ(containing(lines, "Dostawa po:01.01.26  Brak ruchu od: 01.03.26 do:31.05.26 ").size(), 1u);
}

TEST_F(StockTurnoverPrint, RotationsSlowLotsAndWholeDeliveries) {
  rotationCards(4);
  // C3: a lot delivered on 5 February whose receipt is no longer approved
  // (archived); D4: a delivery of 4 still whole in its lot
  const auto lotOf = [](const char* index, xbase::Date delivered, double stock, const char* kind, const char* number) {
    cards::Lot lot;
    lot.unit = "M";
    lot.warehouse = "  1";
    lot.index = index;
    lot.number = *cards::lotDateCode(delivered) + "  1";
    lot.stock = stock;
    lot.documentKind = kind;
    lot.documentNumber = number;
    lot.position = "1";
    return lot;
  };
  set.lot(lotOf("C3", xbase::Date::fromYmd(2026, 2, 5), 4, "PZ", "77"));
  set.lot(lotOf("D4", xbase::Date::fromYmd(2026, 1, 10), 4, "PZ", "1"));
  // an approved receipt into the lot of its day
  const auto receipt = [&](const char* index, xbase::Date day, double quantity, const char* number) {
    documents::DocumentHeader h;
    h.date = day;
    h.key = {"M", "  1", "PZ", "+", number, "", ""};
    documents::DocumentPosition p;
    p.index = index;
    p.position = "   1";
    p.quantity = quantity;
    p.postedMonth = "2601";
    p.lot = *cards::lotDateCode(day) + "  1";
    set.document(documents::DocumentSet::Approved, h, {p});
  };
  receipt("D4", xbase::Date::fromYmd(2026, 1, 10), 4, "1");
  set.parameter("A_ZALEG", Value("T"));
  const std::vector<std::string> lines = print("KM", "D", "1");
  // the second title whole, though wider than the columns' page
  EXPECT_EQ(containing(lines, "Brak ruchu od: 01.03.26 do:31.05.26  zaległe|").size(), 1u);
  EXPECT_EQ(between(lines, "  1 C3 ", "  1 D4"),
            (std::vector<std::string>{"  1 C3     Zawias",
                                      "* PZ77               1  05.02.26                          4.000         4.000"}))
      << "the slow lot, marked";
  EXPECT_EQ(between(lines, "  1 D4 ", "\f"),
            (std::vector<std::string>{"  1 D4     Blacha",
                                      "  PZ1                1  10.01.26            4.000         4.000         4.000"}))
      << "the delivery and what is left of its lot";
  // only deliveries still whole in stock: C3's delivery of 3 has 2 left
  // in its lot
  set.parameter("A_ZALEG", Value("N")).parameter("A_DOST", Value(1));
  receipt("C3", xbase::Date::fromYmd(2026, 2, 1), 3, "2");
  set.lot(lotOf("C3", xbase::Date::fromYmd(2026, 2, 1), 2, "PZ", "2"));
  set.parameter("A_DOST", Value(2));
  EXPECT_EQ(words(containing(print("KM", "D", "1"), "PZ2 ").at(0)),
            (std::vector<std::string>{"PZ2", "1", "01.02.26", "3.000", "2.000", "4.000"}));
  set.parameter("A_DOST", Value(1));
  const std::vector<std::string> whole = print("KM", "D", "1");
  EXPECT_EQ(containing(whole, "D4 ").size(), 1u);
  EXPECT_TRUE(containing(whole, "C3 ").empty());
  EXPECT_EQ(containing(whole, "dostawy wcale nierozchodowane").size(), 1u);
}

TEST_F(StockTurnoverPrint, PkwiuTurnoverExportedReadsBackByCode) {
  set.parameter("MKCMC", Value("2605")).parameter("DATADO", Value(xbase::Date::fromYmd(2026, 5, 10)));
  set.parameter("A_GRUPB", Value(3));
  pricedProduct("C3", {}, "10.11", "Zawias", "", "AB");
  cards::StockCard c;
  c.warehouse = "  1";
  c.index = "C3";
  c.month.openingQuantity = 10;
  c.month.openingValue = 25;
  set.stockCard(c);
  const std::vector<std::vector<std::string>> rows = csvRows("KM", "B", "2");
  const auto code = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.size() > 1 && row[1] == "10.11"; });
  ASSERT_NE(code, rows.end());
  EXPECT_EQ(*code, (std::vector<std::string>{"1", "10.11", "10.000", "25.00", "0.000", "0.00", "0.000", "0.00", "10.000",
                                             "25.00"}));
  EXPECT_EQ(*(code - 2), std::vector<std::string>{"Mag.:  1"}) << "the warehouse's head";
  const auto total = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.front() == "Razem mag."; });
  ASSERT_NE(total, rows.end());
  EXPECT_EQ(total->back(), "25.00");
}

TEST_F(StockTurnoverPrint, FromTheMenuTheYearsTurnoverOnTheScreenAndTheMonthsOnlyPrinted) {
  namespace key = console::key;
  testing::ScriptedDialogs dialogs;
  set.context().setDialogPort(&dialogs);
  recordScreens();
  set.parameter("MEMKM", Value("T")).parameter("WYBOR", Value("W")).parameter("MKCMC", Value("2603"));
  set.parameter("MEMWAR", Value("99999999.99")).parameter("MEMIL", Value("9999999.999"));
  cardOfC3(8, 20, 0);
  movement(documents::DocumentSet::Approved, "-", {2026, 2, 3}, 2, "2602");
  // the screen; report 7, for the printer only: back in the menu; report
  // C; warehouse 1 in its form; the preview
  keys({key::Enter});
  for (int row = 1; row < 7; ++row) keys({key::Down});
  keys({key::Enter});
  for (int row = 7; row < 12; ++row) keys({key::Down});
  keys({key::Enter});
  static_cast<console::HeadlessBackend&>(console.backend()).pushText("  1");
  // a card a screen: A1, B2, then C3
  keys({key::PgDn, key::Down, key::Down, kSnapshot, key::Esc, key::Esc});
  xbase::functions().call("WYDKART", xbase::ValueList{Value("KM")});
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.front(), codepage::pl852("Zestawienie tylko na drukarkę"));
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find("Analityka wg m-cy-KM"), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("Szukaj"), std::string::npos) << "by index";
  EXPECT_EQ(screens[0].find("Następny_ekr"), std::string::npos) << "a card at a time";
  EXPECT_EQ(screens[0].find("Grupa"), std::string::npos) << "never";
  EXPECT_NE(screens[0].find("│M-c      Wart.pocz.     Przychody      Rozchody    Wart.końc."), std::string::npos) << screens[0];
  // the card's line, then the values of its months: start, receipts,
  // issues and the last month's end
  EXPECT_EQ(screens[0].find("A1 "), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("│02            20.00                        5.00"), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("│03            15.00                                     15.00"), std::string::npos)
      << screens[0];
}

}  // namespace
}  // namespace gm::reports::stock_cards
