// A stocktaking from selection to close: the difference documents equal
// counted minus book stock, the cards equal the counts afterwards, the
// lots follow under lot valuation, and nothing stays in the stocktaking.
#include <cmath>

#include "stocktaking_fixture.h"
#include "warehouse/periods/stocktaking/close_rules.h"

namespace gm::stocktaking {
namespace {

using documents::DocumentPosition;
using documents::DocumentSet;

// Runs stocktakings from the selection of cards, through typed counts, to the close, and compares
// the posted documents with the counts. The order matters: the cards and lots must exist before
// select() writes their rows, and count() or countLot() needs those rows to type into. The close
// turns each difference into positions, sets the card to its count and removes the row, unless it
// is refused or a card is kept out. One table of cases covers single cards under average
// valuation, further tests cover lots, and the last checks the date rules without a data set.
struct CountCase {
  const char* name;
  // The book stock is carried at 4 apiece; the surplus price applies only to what is counted above
  // it.
  double book, counted, surplusPrice;
  const char* sign;       // of the one position, "" for none
  double quantity, price;  // of the position
  double value;            // of the card afterwards
};

class CardCountTest : public StocktakingTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CardCountTest, PostsTheDifferenceAndLeavesTheCardAtTheCount) {
  const CountCase c = GetParam();
  product("A1", 4);
  card("  1", "A1", c.book, c.book * 4, 4);
  EXPECT_EQ(select("  1").selected, 1);
  EXPECT_TRUE(cardOf("  1", "A1").stocktaking);
  count("  1", "A1", c.counted, c.surplusPrice);

  const CloseResult result = close("  1");
  EXPECT_FALSE(result.partial);
  const auto approved = positions(DocumentSet::Approved);
  // A count equal to the book stock creates no document and the protocol says so, but the checks
  // after this branch still expect the card to leave the stocktaking.
  if (*c.sign == '\0') {
    EXPECT_TRUE(approved.empty());
    EXPECT_EQ(result.protocol.front(), catalogue::polish("Nie powstał dokument"));
  } else {
    ASSERT_EQ(approved.size(), 1u);
    EXPECT_EQ(approved[0].key.kind, "IW");
    EXPECT_EQ(approved[0].key.sign, c.sign);
    EXPECT_DOUBLE_EQ(approved[0].quantity, c.quantity);
    EXPECT_DOUBLE_EQ(approved[0].price, c.price);
    // The posted month is the year and month of the close date, here the fixture's default of 20
    // March 2024.
    EXPECT_EQ(approved[0].postedMonth, "2403");
    EXPECT_EQ(headers(DocumentSet::Approved).size(), 1u);
  }
  const cards::StockCard after = cardOf("  1", "A1");
  EXPECT_DOUBLE_EQ(after.stock, c.counted);
  EXPECT_DOUBLE_EQ(after.value, c.value);
  EXPECT_FALSE(after.stocktaking);
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(entries().empty()) << "the stocktaking leaves the list with its last row";
  EXPECT_EQ(result.protocol.back(), catalogue::polish("INWENTARYZACJA MAGAZYNU   1 ZAKOŃCZONA"));
}

// Each case starts from 10 x 4 = 40. The surplus adds 2 x 5 and ends at 50, the shortage takes off
// 6 x 4 and ends at 16, and a count of zero takes off all 40.
INSTANTIATE_TEST_SUITE_P(AverageValuation, CardCountTest,
                         ::testing::Values(CountCase{"Surplus", 10, 12, 5, "+", 2, 5, 50},
                                           CountCase{"Shortage", 10, 4, 4, "-", 6, 4, 16},
                                           CountCase{"NoDifference", 10, 10, 4, "", 0, 0, 40},
                                           CountCase{"AllShort", 10, 0, 4, "-", 10, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class LotStocktakingTest : public StocktakingTest {
 protected:
  // "R" switches the data set to lot valuation, so the close has to change the lots together with
  // the card.
  LotStocktakingTest() : StocktakingTest("R") {}
};

TEST_F(LotStocktakingTest, ShortageTakesTheOldestLotsFirstAndASurplusMakesALot) {
  product("A1");
  // The value is the sum of the two lots below, 3 x 10 + 7 x 12 = 114.
  card("  1", "A1", 10, 114, 11.4);
  lot("  1", "A1", "R31  1", 3, 10);
  lot("  1", "A1", "R31  2", 7, 12);
  product("B2");
  card("  1", "B2", 10, 50, 5);
  lot("  1", "B2", "R31  1", 10, 5);
  select("  1");
  // Six pieces are missing: the older lot gives all its 3 at 10 and the next one 3 of its 7 at 12,
  // which leaves 4 x 12 = 48 on the card.
  count("  1", "A1", 4);
  count("  1", "B2", 12, 5);

  const CloseResult result = close();
  // A1 gives two positions because two lots are touched, B2 gives one; the two signs make the two
  // documents.
  EXPECT_EQ(result.positions, 3);
  EXPECT_EQ(result.documents, 2);
  auto approved = positions(DocumentSet::Approved);
  ASSERT_EQ(approved.size(), 3u);
  std::vector<std::tuple<std::string, double, double>> lines;
  for (const DocumentPosition& p : approved) lines.emplace_back(p.key.sign, p.quantity, p.price);
  EXPECT_EQ(lines, (std::vector<std::tuple<std::string, double, double>>{{"-", 3, 10}, {"-", 3, 12}, {"+", 2, 5}}));

  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 4);
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").value, 48);
  EXPECT_DOUBLE_EQ(cardOf("  1", "B2").stock, 12);
  std::vector<std::tuple<std::string, std::string, double>> left;
  for (const cards::Lot& l : lots()) left.emplace_back(catalogue::trimmed(l.index), catalogue::trimmed(l.supplier), l.stock);
  // The emptied first lot of A1 is gone. The surplus of B2 does not join the existing lot but
  // becomes a lot of its own, with INWENTARYZACJA as its supplier.
  EXPECT_EQ(left, (std::vector<std::tuple<std::string, std::string, double>>{
                      {"A1", "", 4}, {"B2", "", 10}, {"B2", "INWENTARYZACJA", 2}}));
}

TEST_F(LotStocktakingTest, AShortageBeyondTheLotsIsPostedAtTheCardPrice) {
  product("A1");
  card("  1", "A1", 10, 100, 10);
  // The lot holds only 4 of the card's 10, so a count of zero leaves 6 pieces without a lot to
  // take them from.
  lot("  1", "A1", "R31  1", 4, 10);
  select("  1");
  count("  1", "A1", 0);
  close();
  std::vector<std::pair<double, bool>> lines;
  for (const DocumentPosition& p : positions(DocumentSet::Approved))
    lines.emplace_back(p.quantity, catalogue::trimmed(p.lot).empty());
  // The first position names the lot it empties; the remaining 6 are posted with the lot field
  // blank.
  EXPECT_EQ(lines, (std::vector<std::pair<double, bool>>{{4, false}, {6, true}}));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 0);
  EXPECT_TRUE(lots().empty()) << "the emptied lot goes";
}

TEST_F(LotStocktakingTest, PerLotCountsMoveEachLotByItsDifference) {
  product("A1");
  card("  1", "A1", 10, 114, 11.4);
  lot("  1", "A1", "R31  1", 3, 10);
  lot("  1", "A1", "R31  2", 7, 12);
  // Counting per lot writes one row for each lot, and these rows take the counts instead of the
  // card's row.
  select("  1", true);
  EXPECT_EQ(lotRows().size(), 2u);
  countLot("A1", "R31  1", 1);
  countLot("A1", "R31  2", 8);
  close();
  std::vector<std::tuple<std::string, double, double>> lines;
  for (const DocumentPosition& p : positions(DocumentSet::Approved)) lines.emplace_back(p.key.sign, p.quantity, p.price);
  // The differences are not netted: the card falls by 1 in all, yet 3 -> 1 and 7 -> 8 are posted
  // separately, each at its lot's price. The surplus stays in its lot and makes no new one.
  EXPECT_EQ(lines, (std::vector<std::tuple<std::string, double, double>>{{"-", 2, 10}, {"+", 1, 12}}));
  std::vector<double> stocks;
  for (const cards::Lot& l : lots()) stocks.push_back(l.stock);
  EXPECT_EQ(stocks, (std::vector<double>{1, 8}));
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 9);
  EXPECT_TRUE(lotRows().empty());
}

TEST_F(StocktakingTest, EachWarehouseAndSignGetsItsOwnDocument) {
  for (const char* warehouse : {"  1", "  2"}) {
    product("A1");
    card(warehouse, "A1", 10, 40, 4);
    card(warehouse, "B2", 10, 40, 4);
    select(warehouse);
    count(warehouse, "A1", 11, 4);
    count(warehouse, "B2", 9);
  }
  product("B2");
  const CloseResult result = close();
  // Two warehouses, each with one surplus and one shortage, make 2 x 2 = 4 documents from a single
  // close without a warehouse given.
  EXPECT_EQ(result.documents, 4);
  std::vector<std::string> keys;
  for (const auto& h : headers(DocumentSet::Approved)) keys.push_back(h.key.warehouse + h.key.sign);
  EXPECT_EQ(keys, (std::vector<std::string>{"  1+", "  1-", "  2+", "  2-"}));
  EXPECT_EQ(catalogue::trimmed(headers(DocumentSet::Approved)[0].remarks), "DOK. Z INWENTARYZACJI");
}

TEST_F(StocktakingTest, ACloseInALaterMonthPostsIntoItAndLeavesTheMonthSums) {
  product("A1");
  card("  1", "A1", 10, 40, 4);
  select("  1");
  count("  1", "A1", 12, 4);
  // The warehouse month is still March, so this close lies one month ahead.
  close("", xbase::Date::fromYmd(2024, 4, 2));
  EXPECT_EQ(positions(DocumentSet::Approved).at(0).postedMonth, "2404");
  // The 2 extra pieces belong to April: they raise the stock at once but must not show up among
  // the receipts of March.
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").month.receiptQuantity, 0);
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").stock, 12);
}

TEST_F(StocktakingTest, ZeroPricedSurplusesAreListedAndNothingIsClosedWhenRefused) {
  set.parameter("MEMCEN0P", xbase::Value("N"));
  product("A1");
  card("  1", "A1", 10, 40, 4);
  select("  1");
  // A price of 0 is really written to the row, since the fixture leaves the price alone only when
  // it is negative.
  count("  1", "A1", 12, 0);
  const CloseResult result = close();
  EXPECT_EQ(result.zeroPriced.size(), 1u);
  // The refusal covers the whole close: no document is posted and the row keeps its count for a
  // later attempt.
  EXPECT_TRUE(positions(DocumentSet::Approved).empty());
  EXPECT_EQ(rows().size(), 1u);
}

TEST_F(StocktakingTest, AServiceKeptOutStaysInTheStocktakingAndTheCloseIsPartial) {
  cards::ProductCard service;
  service.index = "S1";
  // "N" in goods makes this a service, which the close asks about before handling it.
  service.goods = "N";
  set.product(service);
  card("  1", "S1", 1, 4, 4);
  select("  1");
  count("  1", "S1", 2, 4);
  // The scripted answer 2 keeps the service out; it has to be set before close() raises the
  // question.
  set.dialogs().answers = {2};
  const CloseResult result = close("  1");
  EXPECT_TRUE(result.partial);
  EXPECT_EQ(result.protocol.back(), catalogue::polish("CZĘŚCIOWE ZAKOŃCZENIE INWENTARYZACJI MAGAZYNU   1"));
  // The mark, the row and the list entry stay together, so the stocktaking can still be closed
  // later.
  EXPECT_TRUE(cardOf("  1", "S1").stocktaking);
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(entries().size(), 1u);
}

TEST_F(StocktakingTest, SelectionSkipsCardsInAStocktakingAndEmptyOnesWhenAsked) {
  product("A1");
  card("  1", "A1", 10, 40, 4);
  card("  1", "B2", 0, 0, 4);
  EXPECT_EQ(select("  1", false, true).selected, 1);
  // The count starts at the book stock, so a card nobody counts closes without a difference.
  EXPECT_DOUBLE_EQ(cardOf("  1", "A1").counted, 10);
  // Without the non-zero filter the empty B2 is now taken, while A1 is only reported as selected
  // before.
  const SelectionResult again = select("  1");
  EXPECT_EQ(again.selected, 1);
  EXPECT_EQ(again.alreadySelected, 1);
  EXPECT_EQ(selectionSummary(again), catalogue::polish("Ilość zaznaczonych kartotek:     1;Ilość nie zaznaczonych "
                                                       "kartotek:     1 - były wybrane wcześniej"));
}

TEST_F(StocktakingTest, CancellingTakesCardsOutAndTheGlobalCancelEmptiesEverything) {
  product("A1");
  for (const char* index : {"A1", "B2", "C3"}) card("  1", index, 5, 20, 4);
  select("  1");
  // The range from B2 to B2 takes out a single card, so two of the three rows remain.
  EXPECT_EQ(cancelCards(kNumber, {"  1", "B2", "B2"}), 1);
  EXPECT_FALSE(cardOf("  1", "B2").stocktaking);
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_TRUE(cancelAllStocktakings());
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(entries().empty());
  for (const cards::StockCard& c : cards()) EXPECT_FALSE(c.stocktaking);
}

struct DateCase {
  xbase::Date date;
  bool accepted;
};

TEST(CloseDateTest, TheDateLiesInTheWarehouseYearFromItsMonthOnAndAfterTheLastTurnover) {
  const cards::WarehouseMonth march{2024, 3};
  const LastTurnover last{xbase::Date::fromYmd(2024, 3, 10), "  1 PZ+ 1"};
  // 28 February is before the warehouse month and 1 March before the last turnover. The day of the
  // turnover itself is accepted, and so is a later month of the same year, but not the next year.
  for (const DateCase& c : {DateCase{xbase::Date::fromYmd(2024, 2, 28), false},
                            DateCase{xbase::Date::fromYmd(2024, 3, 1), false},
                            DateCase{xbase::Date::fromYmd(2024, 3, 10), true},
                            DateCase{xbase::Date::fromYmd(2024, 5, 1), true},
                            DateCase{xbase::Date::fromYmd(2025, 1, 2), false}})
    EXPECT_EQ(!closeDateProblem(c.date, march, last).has_value(), c.accepted) << xbase::toDtos(c.date);
  // Without a last turnover the month rule still applies on its own.
  EXPECT_EQ(*closeDateProblem(xbase::Date::fromYmd(2024, 2, 28), march, std::nullopt),
            catalogue::polish("Data mniejsza od poczatku m-ca magazynowego"));
  // A day past the warehouse year is brought back to 31 December of that year.
  EXPECT_EQ(proposedCloseDate(xbase::Date::fromYmd(2025, 1, 3), {2024, 13}, std::nullopt),
            xbase::Date::fromYmd(2024, 12, 31));
  // 5 March is in the month but before the turnover of 10 March, so the proposal moves up to that
  // day, the earliest one accepted above.
  EXPECT_EQ(proposedCloseDate(xbase::Date::fromYmd(2024, 3, 5), march, last), last.date);
}

}  // namespace
}  // namespace gm::stocktaking
