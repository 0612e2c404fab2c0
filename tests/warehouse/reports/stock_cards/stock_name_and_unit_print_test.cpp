// How the printed stock-card reports name a product (short, or whole with
// its second name line), count it in another unit (whole units and the
// remainder in the basic one) and group the turnover by kind of goods.
#include "stock_report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gm::reports::stock_cards {
namespace {

class StockNameAndUnitPrint : public StockReportPrint {
 protected:
  // A product of C3 with a second name line, in packs of 5, on a card of
  // warehouse 1 with 12 at 2.00.
  void packedProduct() {
    ProductWithCode p;
    p.card.index = "C3";
    p.card.name = "Zawias";
    p.card.secondName = "stalowy";
    p.card.goods = "T";
    p.card.unitOfMeasure = "szt";
    set.append(cards::kProductsTable, p);
    cards::StockCard c;
    c.warehouse = "  1";
    c.index = "C3";
    c.stock = 12;
    c.price = 2;
    c.value = 24;
    set.stockCard(c);
  }

  static std::vector<std::string> after(const std::vector<std::string>& lines, std::string_view from, std::size_t count) {
    const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(from) != std::string::npos; });
    std::vector<std::string> found;
    for (auto line = first; line != lines.end() && found.size() < count; ++line)
      found.push_back(line->substr(0, line->find_last_not_of(' ') + 1));
    return found;
  }
};

TEST_F(StockNameAndUnitPrint, WholeNameTakesItsSecondLine) {
  packedProduct();
  const std::vector<std::string> whole{
      "2.    C3     Zawias                                   szt             2.00        12.000         24.00    0,0",
      "             stalowy"};
  EXPECT_EQ(after(print("KM", "1", "3"), "C3 ", 2), whole);
  set.parameter("A_NAZWA", Value(1));
  EXPECT_EQ(after(print("KM", "1", "3"), "C3 ", 2).back(), std::string(109, '-')) << "the short name alone";
}

TEST_F(StockNameAndUnitPrint, PriceListFillsTheNameWithDots) {
  packedProduct();
  // the name's room up to the unit
  const auto nameOf = [](const std::vector<std::string>& lines) {
    const std::string line = containing(lines, "C3 ").at(0);
    const std::size_t from = line.find("Zawias");
    return line.substr(from, line.find(" szt") - from);
  };
  EXPECT_EQ(nameOf(print("KM", "6", "1")), "Zawias stalowy" + std::string(66, '.'));
  set.parameter("A_NAZWA", Value(1));
  EXPECT_EQ(nameOf(print("KM", "6", "1")), "Zawias" + std::string(34, '.'));
}

TEST_F(StockNameAndUnitPrint, OtherUnitWithTheRemainder) {
  packedProduct();
  set.parameter("L_JM", Value(2));
  // 12 pieces: 2 packs of 5 and 2 pieces; a product without a factor has
  // no packs, all its stock is the remainder
  const std::vector<std::string> lines = print("KM", "1", "3");
  EXPECT_EQ(after(lines, "Ilość w JM2", 1).front(),
            "               Ilość w JM2         Reszta w JM1                 Cena       Wartość   %VAT");
  EXPECT_EQ(after(lines, "C3 ", 3),
            (std::vector<std::string>{
                "2.    C3     Zawias",
                "                     2.000 opak           2.000 szt             2.00         24.00    0,0",
                "             stalowy"}));
  EXPECT_EQ(after(lines, "1.    A1", 2).back(),
            "                     0.000               10.000 szt             2.50         25.00   23,0");
  // the totals sum the packs, the remainders and the values printed
  EXPECT_EQ(after(lines, "Razem magazyn   2:", 2).back(),
            "                     0.000                7.000                              22.00");
  EXPECT_EQ(after(lines, "OGÓŁEM:", 1).front(),
            "OGÓŁEM:              2.000               19.000                              71.00");
  set.parameter("L_RESZTA", Value("N"));
  const std::vector<std::string> packs = print("KM", "1", "3");
  EXPECT_TRUE(containing(packs, "Reszta").empty());
  EXPECT_EQ(after(packs, "OGÓŁEM:", 1).front(), "OGÓŁEM:              2.000                              71.00");
}

TEST_F(StockNameAndUnitPrint, OnTheScreenThePriceListAndTheOtherUnitTakeTwoRowsACard) {
  packedProduct();
  const auto rowAfter = [](const std::vector<std::string>& rows, std::string_view text) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
    return found == rows.end() || found + 1 == rows.end() ? std::string() : *(found + 1);
  };
  // the price list's name goes on with its second line
  const std::vector<std::string> prices = preview("KM", "6", "1");
  const auto c3Price = std::find_if(prices.begin(), prices.end(), [](const std::string& r) { return r.find("C3 ") != std::string::npos; });
  ASSERT_NE(c3Price, prices.end()) << ::testing::PrintToString(prices);
  EXPECT_EQ(rowAfter(prices, "C3 ").find("stalowy"), c3Price->find("Zawias")) << "under the name";
  // in packs of 5: the whole packs under the pack's unit, the remainder
  // under "Reszta"/"JM1", the warehouse and the name under them
  set.parameter("L_JM", Value(2));
  const std::vector<std::string> packs = preview("KM", "1", "3");
  const auto heads = std::find_if(packs.begin(), packs.end(), [](const std::string& r) { return r.find("Reszta") != std::string::npos; });
  ASSERT_NE(heads, packs.end()) << ::testing::PrintToString(packs);
  EXPECT_EQ(words(*heads), (std::vector<std::string>{"Indeks", "Cena", "JM2", "Ilość", "Reszta"}));
  EXPECT_EQ(words(*(heads + 1)), std::vector<std::string>{"JM1"});
  const auto c3 = std::find_if(packs.begin(), packs.end(), [](const std::string& r) { return r.find("C3 ") != std::string::npos; });
  ASSERT_NE(c3, packs.end());
  EXPECT_EQ(words(*c3), (std::vector<std::string>{"C3", "2", "opak", "2", "2"}));
  EXPECT_EQ(words(rowAfter(packs, "C3 ")), (std::vector<std::string>{"1", "Zawias"}));
}

TEST_F(StockNameAndUnitPrint, TurnoverByKindOfGoods) {
  set.parameter("MKCMC", Value("2605")).parameter("WSORT", Value("3"));
  pricedProduct("C3", {}, "", "Zawias", "", "AB");
  pricedProduct("D4", {}, "", "Blacha", "", "XY");
  pricedProduct("E5", {}, "", "Kolek", "", "AB");
  const double opening[] = {2, 5, 3};
  int n = 0;
  for (const char* index : {"C3", "D4", "E5"}) {
    cards::StockCard c;
    c.warehouse = "  1";
    c.index = index;
    c.month.openingQuantity = opening[n++];
    set.stockCard(c);
  }
  std::vector<std::string> shown;
  for (const std::string& line : print("KC", "1", "5")) {
    const std::vector<std::string> w = words(line);
    if (!w.empty() && (w[0] == "C3" || w[0] == "D4" || w[0] == "E5" || w[0].starts_with("Razem") || w[0] == "OGÓŁEM:"))
      shown.push_back(w.size() > 1 && !w[0].starts_with("C") && !w[0].starts_with("D") && !w[0].starts_with("E")
                          ? w[0] + " " + w[1]
                          : w[0]);
  }
  // each kind's products, then its total; the kinds in their order
  const std::vector<std::string> expected{"C3", "E5", "Razem rodzt:AB--------", "D4", "Razem rodzt:XY--------",
                                          "OGÓŁEM: 10.000"};
  EXPECT_EQ(shown, expected);
  const std::vector<std::string> lines = print("KC", "1", "5");
  EXPECT_EQ(words(after(lines, "Razem rodzt:AB", 2).back()).front(), "5.000") << "2 + 3 of kind AB";
}

}  // namespace
}  // namespace gm::reports::stock_cards
