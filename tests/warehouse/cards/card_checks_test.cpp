// The checks of stock cards against their lots and their reservations for
// other purposes, their repairs (a card held by another workstation not
// counted as corrected), and a repair killed in the middle and run again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "library/catalogue/catalogue_table.h"
#include "support/child_process.h"
#include "support/data_set_builder.h"
#include "support/held_elsewhere.h"
#include "warehouse/cards/card_checks.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/reservations.h"

namespace gm::cards {
namespace {

using testing::DataSetBuilder;

// Sets up cards, lots and reservations in warehouse "  1", runs a check to get its findings and
// passes these to the matching repair. Results are read back from the stored tables in the order
// the cards were added.
class CardChecksTest : public ::testing::Test {
 protected:
  CardChecksTest() { set.parameter("PRNTR", xbase::Value(0.5)); }

  void card(const char* index, double stock, double value, double price, double reservedOther = 0) {
    StockCard c;
    c.warehouse = "  1";
    c.index = index;
    c.stock = stock;
    c.value = value;
    c.price = price;
    c.reserved.other = reservedOther;
    set.stockCard(c);
  }
  void lot(const char* index, const char* number, double stock, double price) {
    Lot l;
    l.warehouse = "  1";
    l.index = index;
    l.number = number;
    l.stock = stock;
    l.purchasePrice = price;
    set.lot(l);
  }
  static std::vector<std::string> indexes(const std::vector<CardFinding>& findings) {
    std::vector<std::string> found;
    // The test indexes have two characters, so the cut drops whatever padding the field adds.
    for (const CardFinding& f : findings) found.push_back(f.index.substr(0, 2));
    return found;
  }
  std::vector<StockCard> cards() { return set.records<StockCard>(kStockCardsTable); }

  DataSetBuilder set;
};

// A1 has 4 units worth 3 x 2 + 1 x 4 = 10, so 10 / 4 = 2.50 agrees with its card. B2 differs in
// stock only, 6 against 4, and C3 in price only, 2.60 against 2.50, so each check must find
// exactly one card.
TEST_F(CardChecksTest, LotsFindAndRepairStockAndPrice) {
  card("A1", 4, 10, 2.5);  // agrees: 3 x 2.00 + 1 x 4.00
  lot("A1", "R3E  1", 3, 2);
  lot("A1", "R3E  2", 1, 4);
  card("B2", 6, 12, 2);  // lots hold 4
  lot("B2", "R3E  1", 4, 2);
  card("C3", 2, 5.2, 2.6);  // lots priced 2.50
  lot("C3", "R3E  1", 2, 2.5);

  EXPECT_EQ(indexes(findLotDisagreements(LotCheck::Stock)), std::vector<std::string>{"B2"});
  EXPECT_EQ(indexes(findLotDisagreements(LotCheck::Price)), std::vector<std::string>{"C3"});  // B2 is priced as its lots
  const std::vector<CardFinding> stock = findLotDisagreements(LotCheck::Stock);
  EXPECT_DOUBLE_EQ(stock.at(0).onCard, 6);
  EXPECT_DOUBLE_EQ(stock.at(0).summed, 4);

  EXPECT_EQ(repairFromLots(stock, LotCheck::Stock), 1);
  EXPECT_EQ(repairFromLots(findLotDisagreements(LotCheck::Price), LotCheck::Price), 1);
  EXPECT_TRUE(findLotDisagreements(LotCheck::Stock).empty());
  EXPECT_TRUE(findLotDisagreements(LotCheck::Price).empty());
  // The stock repair also brings the value into line: B2 now has 4 units at 2.00, which is 8.
  EXPECT_DOUBLE_EQ(cards().at(1).value, 8);
  EXPECT_DOUBLE_EQ(cards().at(2).price, 2.5);
}

// A1 has 7 reserved on its card but reservations of 2 + 3 = 5. B2 has 2 on its card and no
// reservation at all, so it must come down to 0.
TEST_F(CardChecksTest, ReservationsFindAndRepairREZIN) {
  card("A1", 10, 0, 0, 7);
  card("B2", 10, 0, 0, 2);
  for (auto [customer, quantity] : {std::pair{"K1", 2.0}, std::pair{"K2", 3.0}}) {
    Reservation r;
    r.unit = "M";
    r.warehouse = "  1";
    r.index = "A1";
    r.customer = customer;
    r.quantity = quantity;
    set.append(kReservationsTable, r);
  }
  const std::vector<CardFinding> found = findReservationDisagreements();
  EXPECT_EQ(indexes(found), (std::vector<std::string>{"A1", "B2"}));
  EXPECT_EQ(repairReservations(found), 2);
  EXPECT_DOUBLE_EQ(cards().at(0).reserved.other, 5);
  EXPECT_DOUBLE_EQ(cards().at(1).reserved.other, 0);
  EXPECT_TRUE(findReservationDisagreements().empty());
}

TEST_F(CardChecksTest, AReservationRepairCountsOnlyTheCardsItCorrected) {
  card("A1", 10, 0, 0, 7);
  card("B2", 10, 0, 0, 2);
  const std::vector<CardFinding> found = findReservationDisagreements();
  ASSERT_EQ(found.size(), 2u);
  {
    // Record 2 is the card of B2, the second one added. The lock is taken elsewhere because the
    // repair has to meet it as another user's.
    const testing::HeldElsewhere locked([](const testing::HeldElsewhere::Keep& keep) {
      catalogue::TableUse use(kStockCardsTable, "");
      return use && use->lockRecord(2) && keep();
    });
    EXPECT_EQ(repairReservations(found), 1);
  }
  EXPECT_DOUBLE_EQ(cards().at(0).reserved.other, 0);
  EXPECT_DOUBLE_EQ(cards().at(1).reserved.other, 2);
  // The card that was passed over remains a finding, so a later run can still correct it.
  EXPECT_EQ(indexes(findReservationDisagreements()), std::vector<std::string>{"B2"});
}

// The repair runs in a child process that is held up at the second of three cards and killed
// there. The first card must then be finished, the other two untouched, and a new run must repair
// just those two.
TEST_F(CardChecksTest, ARepairKilledInTheMiddleIsFinishedByTheNextRun) {
  for (const char* index : {"A1", "B2", "C3"}) {
    card(index, 9, 9, 1);
    lot(index, "R3E  1", 4, 1);
  }
  set.parameter("PRNTR", xbase::Value(30));
  testing::Signal go;
  testing::ChildProcess repairer([&] {
    // The child waits here until the parent holds B2; otherwise it could repair all three cards
    // before the lock is in place.
    go.wait();
    return repairFromLots(findLotDisagreements(LotCheck::Stock), LotCheck::Stock) == 3;
  });
  {
    CardStore holder(false);  // holds the second card while the first is repaired
    const auto second = holder.findStockCard("  1", "B2");
    ASSERT_TRUE(second && holder.stockCards().lock(second->recno, false));
    go.post();
    // Looks at the stored card every 20 ms, at most 200 times, so about 4 seconds, until the child
    // has brought A1 from 9 down to its lots' 4.
    for (int tries = 0; tries < 200 && cards().at(0).stock != 4; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_DOUBLE_EQ(cards().at(0).stock, 4);
    // Killed while the parent still holds B2, so the child cannot have gone past that card.
    repairer.kill();
  }
  EXPECT_DOUBLE_EQ(cards().at(1).stock, 9);
  EXPECT_EQ(indexes(findLotDisagreements(LotCheck::Stock)), (std::vector<std::string>{"B2", "C3"}));
  // The findings are sought afresh, so A1 is no longer among them and the count is 2, not 3.
  EXPECT_EQ(repairFromLots(findLotDisagreements(LotCheck::Stock), LotCheck::Stock), 2);
  EXPECT_TRUE(findLotDisagreements(LotCheck::Stock).empty());
}

}  // namespace
}  // namespace gm::cards
