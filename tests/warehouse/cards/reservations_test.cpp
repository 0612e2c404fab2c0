// Reservations for other purposes on real tables: the limit and its
// question, duplicates, a reservation moved to another warehouse, its
// deletion, the recount of REZIN (nothing written when it agrees), the purge of expired ones, and two
// processes reserving the last units of one card at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/held_elsewhere.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/reservations.h"

namespace gm::cards {
namespace {

using testing::DataSetBuilder;
using xbase::Date;

// A fixed day, so that the terms set relative to it do not depend on the clock of the machine: a
// term of kToday.plusDays(-1) is 14 March 2024, and the purge is given 15 March as its argument.
const Date kToday = Date::fromYmd(2024, 3, 15);

// The limit holds while stock >= other + issues + quantity - previous. The previous quantity is
// taken off because the card's total already contains it. In the first case 0 + 8 + 5 - 0 = 13 is
// more than 10, while an exact match with the stock still passes. A missing card is passed as a
// null pointer and is never within the limit here.
TEST(ReservationLimit, TableOfCases) {
  struct Case {
    double stock, reservedOther, reservedIssues, quantity, previous;
    bool missing, within;
  } cases[] = {
      {10, 0, 8, 5, 0, false, false},  // 8 reserved, 5 more on 10
      {10, 3, 6, 4, 3, false, true},   // raising 3 to 4 with 9 reserved: 10 >= 9 + 4 - 3
      {10, 0, 5, 5, 0, false, true},   // exactly the stock
      {10, 0, 0, 1, 0, true, false},   // no card
  };
  for (const Case& c : cases) {
    StockCard card;
    card.stock = c.stock;
    card.reserved.other = c.reservedOther;
    card.reserved.issues = c.reservedIssues;
    EXPECT_EQ(withinReservationLimit(c.missing ? nullptr : &card, c.quantity, c.previous), c.within)
        << c.stock << " " << c.quantity;
  }
}

class ReservationsTest : public ::testing::Test {
 protected:
  ReservationsTest() {
    set.parameter("PRNTR", xbase::Value(0.5)).parameter("PRNTF", xbase::Value(0.5));
    ProductCard p;
    p.index = "A1";
    p.name = "Produkt";
    set.product(p);
  }

  // Both reserved amounts count towards the limit, but reservedOn reads back only the other one,
  // the amount these tests expect to change.
  void card(const char* warehouse, double stock, double other = 0, double issues = 0) {
    StockCard c;
    c.warehouse = warehouse;
    c.index = "A1";
    c.stock = stock;
    c.reserved.other = other;
    c.reserved.issues = issues;
    set.stockCard(c);
  }
  // Without a term the reservation does not expire: the purge tests rely on this for the record of
  // K2.
  static Reservation reservation(const char* warehouse, const char* customer, double quantity, Date term = {}) {
    Reservation r;
    r.unit = "M";
    r.warehouse = warehouse;
    r.index = "A1";
    r.customer = customer;
    r.quantity = quantity;
    r.date = kToday;
    r.term = term;
    return r;
  }
  // Writes the record straight to the table, past saveReservation, so the card's reserved amount
  // does not follow. A test that needs the two to agree must give card() the matching sum itself.
  void stored(const Reservation& r) { set.append(kReservationsTable, r); }

  std::vector<StockCard> cards() { return set.records<StockCard>(kStockCardsTable); }
  std::vector<Reservation> rows() { return set.records<Reservation>(kReservationsTable); }
  // The warehouse is compared with its leading blanks, so "  1" must be written in full.
  double reservedOn(const char* warehouse) {
    for (const StockCard& c : cards())
      if (c.warehouse == warehouse) return c.reserved.other;
    // No card gives -1, so a check for 0 also proves that the card exists.
    return -1;
  }

  DataSetBuilder set;
};

TEST_F(ReservationsTest, OverTheLimitTheUserDecides) {
  card("  1", 10, 0, 8);
  // 8 reserved and 5 more make 13 on a stock of 10, so the question comes up. Answer 1 gives up
  // the save: neither a record nor a changed card may remain.
  set.dialogs().answers = {1};  // "Tak": correct the quantity
  EXPECT_FALSE(saveReservation(std::nullopt, reservation("  1", "K1", 5)));
  EXPECT_TRUE(rows().empty());
  ASSERT_EQ(set.dialogs().shown.size(), 1u);
  EXPECT_NE(set.dialogs().shown[0].find("Czy chcesz popraw"), std::string::npos);

  set.dialogs().answers = {2};  // "Nie": keep the over-reservation
  EXPECT_TRUE(saveReservation(std::nullopt, reservation("  1", "K1", 5)));
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_DOUBLE_EQ(reservedOn("  1"), 5);

  // Differs from the stored reservation only in the quantity, and that does not make it a new one.
  // The card must still show 5 after this and the next refusal.
  EXPECT_FALSE(saveReservation(std::nullopt, reservation("  1", "K1", 1)));
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("Taka rezerwacja już jest!"));
  EXPECT_FALSE(saveReservation(std::nullopt, reservation("  1", "K2", 0)));
  EXPECT_DOUBLE_EQ(reservedOn("  1"), 5);
}

// The first argument is the number of the record being changed. Its stored 3 is the previous
// quantity, so 3 + 6 + 4 - 3 = 10 just fits the stock, and the card rises by the difference only,
// from 3 to 4 and not to 7.
TEST_F(ReservationsTest, RaisingWithinTheLimitAsksNothing) {
  card("  1", 10, 3, 6);
  stored(reservation("  1", "K1", 3));
  EXPECT_TRUE(saveReservation(1, reservation("  1", "K1", 4)));
  EXPECT_TRUE(set.dialogs().shown.empty());
  EXPECT_DOUBLE_EQ(reservedOn("  1"), 4);
  EXPECT_DOUBLE_EQ(rows().at(0).quantity, 4);
}

// Warehouse 2 starts without a card, so the save has to create one. The old card gives back the 2
// it held, the new one takes 2, and the same record now names the new warehouse.
TEST_F(ReservationsTest, AMoveLowersTheOldCardAndMakesTheNewOne) {
  card("  1", 10, 2);
  stored(reservation("  1", "K1", 2));
  set.dialogs().answers = {2};  // the new card has no stock: keep it anyway
  EXPECT_TRUE(saveReservation(1, reservation("  2", "K1", 2)));
  EXPECT_DOUBLE_EQ(reservedOn("  1"), 0);
  EXPECT_DOUBLE_EQ(reservedOn("  2"), 2);
  EXPECT_EQ(rows().at(0).warehouse, "  2");

  // The removal takes the record's 2 off the card of the warehouse it was moved to. The card
  // itself stays, otherwise reservedOn would give -1.
  EXPECT_TRUE(removeReservation(1));
  EXPECT_DOUBLE_EQ(reservedOn("  2"), 0);
}

// The card claims 7 while the records add up to 2 + 3 = 5. The question shows both figures, and
// answer 1 writes the 5. The result tells whether the card was changed, so the second call, which
// finds 5 against 5, returns false.
TEST_F(ReservationsTest, RecountSetsTheSumOfTheRecords) {
  card("  1", 10, 7);
  stored(reservation("  1", "K1", 2));
  stored(reservation("  1", "K2", 3));
  set.dialogs().answers = {1};
  EXPECT_TRUE(recountOtherReservations("  1", "A1"));
  ASSERT_EQ(set.dialogs().shown.size(), 1u);
  EXPECT_NE(set.dialogs().shown[0].find(":7,000;"), std::string::npos);
  EXPECT_NE(set.dialogs().shown[0].find(":5,000;"), std::string::npos);
  EXPECT_DOUBLE_EQ(reservedOn("  1"), 5);
  EXPECT_FALSE(recountOtherReservations("  1", "A1"));
  EXPECT_NE(set.dialogs().shown.back().find("zgodna ze specyfikacj"), std::string::npos);
}

TEST_F(ReservationsTest, ARecountThatFindsTheCardRightWritesNothing) {
  card("  1", 10, 5);
  stored(reservation("  1", "K1", 2));
  stored(reservation("  1", "K2", 3));
  EXPECT_FALSE(recountOtherReservations("  1", "A1"));
  ASSERT_EQ(set.dialogs().shown.size(), 1u);
  EXPECT_NE(set.dialogs().shown[0].find("zgodna ze specyfikacj"), std::string::npos);
  // Comparing the card's value would not be enough, since writing 5 over 5 looks the same. The
  // journal's absence anywhere under the data set's root is what shows that nothing was begun.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(set.root()))
    EXPECT_NE(entry.path().filename(), "ZMIANY.JRN") << "no unit of work was started";
}

// Only K1 meets both conditions, a term before the given day and a card to lower. Its 2 comes off
// the card, 5 - 2 = 3.
TEST_F(ReservationsTest, ThePurgeDeletesOnlyExpiredOnes) {
  card("  1", 10, 5);
  stored(reservation("  1", "K1", 2, kToday.plusDays(-1)));
  stored(reservation("  1", "K2", 3));
  stored(reservation("  2", "K3", 1, kToday.plusDays(-1)));  // its card does not exist: it stays
  EXPECT_TRUE(purgeExpiredReservations(kToday));
  const std::vector<Reservation> left = rows();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].customer.substr(0, 2), "K2");
  EXPECT_EQ(left[1].customer.substr(0, 2), "K3");
  EXPECT_DOUBLE_EQ(reservedOn("  1"), 3);
}

// The card starts at 2, the share of K1 alone, and ends at 0. This shows that the purge subtracts
// what it deletes and does not recount: the remaining record of K2 would give 3.
TEST_F(ReservationsTest, ThePurgeLeavesTheFileAsItIsWhileOthersHaveItOpen) {
  card("  1", 10, 2);
  stored(reservation("  1", "K1", 2, kToday.plusDays(-1)));
  stored(reservation("  1", "K2", 3));
  testing::Signal opened, done;
  // The table stays open until the done signal because the table object lives to the end of the
  // lambda. The returned value reports whether it was opened at all, without which the test would
  // prove nothing.
  testing::ChildProcess other([&] {
    catalogue::TableUse reservations(kReservationsTable, "");
    opened.post();
    done.wait();
    return static_cast<bool>(reservations);
  });
  // The purge may start only once the other process has the table open, and done is posted only
  // after the purge has returned.
  ASSERT_TRUE(opened.wait());
  EXPECT_TRUE(purgeExpiredReservations(kToday));
  done.post();
  EXPECT_TRUE(other.wait());
  EXPECT_EQ(rows().size(), 2u);  // the purged one blanked and deleted in place
  EXPECT_TRUE(rows().at(0).customer.starts_with("  "));
  EXPECT_DOUBLE_EQ(reservedOn("  1"), 0);
}

// A card another workstation holds locked takes no reservation: nothing
// is stored, and the user is told.
TEST_F(ReservationsTest, ACardLockedElsewhereRefusesTheReservation) {
  card("  1", 10);
  {
    // The order of the conditions matters: the card is found, then locked, and only then does
    // keep() hold the state. The store is local to the lambda, so it outlives the wait. The
    // enclosing block ends the holding before the tables are read back.
    const testing::HeldElsewhere cardLock([](const testing::HeldElsewhere::Keep& keep) {
      CardStore store(false);
      const auto held = store.findStockCard("  1", "A1");
      return held && store.stockCards().lock(held->recno, false) && keep();
    });
    EXPECT_FALSE(saveReservation(std::nullopt, reservation("  1", "K1", 2)));
  }
  EXPECT_TRUE(rows().empty());
  EXPECT_DOUBLE_EQ(reservedOn("  1"), 0);
  ASSERT_FALSE(set.dialogs().shown.empty());
  EXPECT_EQ(set.dialogs().shown.back(), "Nie zaktualizowano kart. magazynowej");
}

// Each process asks for 4 of the 5 units. Whichever comes second must see the first one's 4, since
// 4 + 4 = 8 is over the stock. Had both read the card before either wrote it, both would succeed
// and two records would remain.
TEST_F(ReservationsTest, TwoWorkstationsReservingTheLastUnitsOneIsRefused) {
  card("  1", 5);
  set.parameter("PRNTR", xbase::Value(5));
  testing::Signal ready1, ready2, go1, go2;
  auto reserve = [&](const char* customer, testing::Signal& ready, testing::Signal& go) {
    ready.post();
    go.wait();
    // Set in both processes, as either may be the one that gets the question.
    set.dialogs().whenEmpty = 1;  // over the limit: correct the quantity
    return saveReservation(std::nullopt, reservation("  1", customer, 4));
  };
  testing::ChildProcess first([&] { return reserve("K1", ready1, go1); });
  testing::ChildProcess second([&] { return reserve("K2", ready2, go2); });
  ASSERT_TRUE(ready1.wait());
  ASSERT_TRUE(ready2.wait());
  go1.post();
  go2.post();
  // Which one wins is left open; the results must only differ.
  EXPECT_NE(first.wait(), second.wait());
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_DOUBLE_EQ(reservedOn("  1"), 4);
}

}  // namespace
}  // namespace gm::cards
