// Blanking, removing and reusing records.
#include "library/catalogue/record_reuse.h"

#include "lock_fixture.h"

namespace gm::catalogue {
namespace {

using testing::LockTest;
using xbase::Value;

class RecordReuseTest : public LockTest {
 protected:
  // Removal leaves the record locked, so the lock is given up here; otherwise a later check of
  // lockedRecords or a lock from another work area would meet it. A failed ASSERT returns from
  // this helper only, and the calling test runs on.
  void remove(std::uint32_t recno) {
    stock().goTo(recno);
    ASSERT_TRUE(removeCurrentRecord(false, false, false));
    stock().unlockAll();
  }
};

TEST_F(RecordReuseTest, BlankingEmptiesEveryKindOfField) {
  ASSERT_TRUE(stock().lockRecord(1));
  // These fields get values first, so that finding them empty afterwards is the work of
  // blankRecord.
  stock().setField(2, Value(xbase::Date::fromYmd(2024, 5, 6)));
  stock().setField(3, Value(true));
  stock().setField(4, Value::memo("note"));
  blankRecord(stock());
  EXPECT_EQ(stock().field(0).str(), "      ");
  EXPECT_EQ(stock().field(1).num(), 0);
  EXPECT_TRUE(stock().field(2).date().empty());
  EXPECT_FALSE(stock().field(3).logical());
  EXPECT_EQ(stock().field(4).str(), "");
}

// Fields blank already are not stored again, but blanking still writes
// the record: an unlocked one is refused all the same.
TEST_F(RecordReuseTest, BlankingARecordBlankAlreadyStillNeedsItsLock) {
  ASSERT_TRUE(stock().lockRecord(1));
  // Leaves the record blank, so the second call has no field value to change and its refusal can
  // come only from the missing lock.
  blankRecord(stock());
  stock().unlockAll();
  EXPECT_THROW(blankRecord(stock()), xbase::RuntimeError);
}

TEST_F(RecordReuseTest, RemovingBlanksAndDeletesTheRecordWhichStaysLocked) {
  stock().goTo(2);
  ASSERT_TRUE(removeCurrentRecord(false, false, false));
  EXPECT_TRUE(stock().deleted());
  EXPECT_EQ(stock().field(0).str(), "      ");
  EXPECT_EQ(stock().lockedRecords(), std::vector<std::uint32_t>{2});
  stock().unlockAll();
  EXPECT_FALSE(removeCurrentRecord(false, true, false));
}

TEST_F(RecordReuseTest, ReuseTakesTheDeletedRecordAtTheTopOfTheOrder) {
  // Removal blanks the SWW key, and a blank key sorts first. That brings record 3 to the top of
  // this order, where reuse looks.
  stock().createOrder({dataFile("KCSWW.NTX"), "SWW"});
  remove(3);
  // Hiding deleted records and a filter on STAN would both hide the blanked record. Reuse must
  // find it all the same and leave both settings as they were.
  areas().setHideDeleted(true);
  stock().setFilter("STAN > 0");
  stock().goTo(1);
  ASSERT_TRUE(reuseOrAppendRecord(false, false));
  EXPECT_EQ(stock().recno(), 3u);
  EXPECT_FALSE(stock().deleted());
  EXPECT_EQ(stock().lockedRecords(), std::vector<std::uint32_t>{3});
  EXPECT_TRUE(areas().hideDeleted());
  EXPECT_EQ(stock().filterText(), "STAN > 0");
  EXPECT_EQ(stock().recordCount(), 3u);
}

TEST_F(RecordReuseTest, ReuseAppendsWhenTheTopRecordIsNotDeleted) {
  // Nothing has been deleted, so the three records grow to four.
  stock().goTo(2);
  ASSERT_TRUE(reuseOrAppendRecord(false, false));
  EXPECT_EQ(stock().recno(), 4u);
  EXPECT_EQ(stock().recordCount(), 4u);
}

TEST_F(RecordReuseTest, ReuseSkipsADeletedRecordHeldElsewhere) {
  stock().createOrder({dataFile("KCSWW.NTX"), "SWW"});
  remove(1);
  remove(2);
  // Records 1 and 2 have equal blank keys, so record 1 comes first in the order. Its lock is held
  // through the second work area, and reuse has to go on to record 2.
  openStock(72, "HELD");
  ASSERT_TRUE(areas().currentTable()->lockRecord(1));
  areas().select(kStockArea);
  ASSERT_TRUE(reuseOrAppendRecord(false, false));
  EXPECT_EQ(stock().recno(), 2u);
}

}  // namespace
}  // namespace gm::catalogue
