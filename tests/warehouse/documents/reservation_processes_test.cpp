// Reservations of positions saved by two real processes on one stock card:
// every change arrives (the card is locked from the check to the write), and
// a card held by a process that is then killed refuses a save meanwhile and
// takes it once that process is gone, without the dead one's change.
#include <gtest/gtest.h>
#include <unistd.h>

#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "support/child_process.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/reservation_ledger.h"

namespace gm::documents {
namespace {

using testing::ChildProcess;
using testing::DataSetBuilder;
using xbase::Value;

class ReservationProcessesTest : public ::testing::Test {
 protected:
  ReservationProcessesTest() {
    set.stockCard({.warehouse = "  1", .index = "A1", .stock = 100});
    index = set.records<cards::StockCard>(cards::kStockCardsTable).at(0).index;
  }

  ReservationChange reserve(double quantity) const { return {"  1", index, ReservationField::Issues, quantity}; }
  double reserved() { return set.records<cards::StockCard>(cards::kStockCardsTable).at(0).reserved.issues; }

  DataSetBuilder set;
  std::string index;
};

TEST_F(ReservationProcessesTest, TwoProcessesSavingPositionsOnOneCardLoseNoReservation) {
  constexpr int kSaves = 20;
  set.parameter("PRNTR", Value(30.0));
  const auto saver = [this] {
    for (int i = 0; i < kSaves; ++i) {
      ReservationLedger ledger;
      if (!ledger.lock({reserve(1)})) return false;
      ::usleep(2000);  // the form's save between the check and the write
      ledger.apply();
    }
    catalogue::closeAnyTables();
    return true;
  };
  ChildProcess first(saver);
  ChildProcess second(saver);
  ASSERT_TRUE(first.wait());
  ASSERT_TRUE(second.wait());
  EXPECT_DOUBLE_EQ(reserved(), 2 * kSaves);
}

TEST_F(ReservationProcessesTest, ACardHeldByAKilledProcessRefusesTheSaveOnlyWhileItLives) {
  testing::Signal held;
  ChildProcess holder([this, &held] {
    ReservationLedger ledger;
    if (!ledger.lock({reserve(5)})) return false;
    held.post();
    ::pause();
    return true;
  });
  ASSERT_TRUE(held.wait());
  set.parameter("PRNTR", Value(1.0));
  EXPECT_FALSE(changeReservations({reserve(3)}));
  ASSERT_FALSE(set.dialogs().shown.empty());
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("Nie można zaktualizować rezerwacji w Kartotece Magazynowej"));
  EXPECT_DOUBLE_EQ(reserved(), 0);
  holder.kill();
  EXPECT_TRUE(changeReservations({reserve(3)}));
  EXPECT_DOUBLE_EQ(reserved(), 3);
  catalogue::closeAnyTables();
}

}  // namespace
}  // namespace gm::documents
