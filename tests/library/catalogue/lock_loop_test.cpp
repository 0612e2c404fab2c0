// The waiting loop and the locks tried through it, with the conflicting
// lock held by another area of this process (its locks exclude ours as
// another process's would).
#include "library/catalogue/lock_loop.h"

#include "app/program_functions.h"
#include "library/catalogue/text_utilities.h"
#include "lock_fixture.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using testing::LockTest;
using xbase::Value;

// KC is the current table in area 71, with its pointer on record 1, when a test starts. The tests
// with no console check only how many tries are made and which dialogs appear; those that need
// keys or the bottom row call useConsole first.
class LockLoopTest : public LockTest {
 protected:
  // Runs the loop on an attempt that never succeeds; the number of tries.
  int triesUntilGivingUp(double budget, bool ask) {
    // The attempt counts itself and then yields false through the comma operator, so the result is
    // the number of attempts over all rounds, including those after a question answered with
    // another go.
    int tries = 0;
    EXPECT_FALSE(retryWithCountdown(budget, {"Waiting", "Final"}, ask, [&] { return ++tries, false; }));
    return tries;
  }
  // Holds the KC record (or, with 0, the table) in area 72.
  void holdElsewhere(std::uint32_t recno) {
    openStock(72, "HELD");
    table::Table& held = *areas().currentTable();
    // A failed assertion returns from this helper only, not from the test, and area 72 then stays
    // selected.
    ASSERT_TRUE(recno == 0 ? held.lockFile() : held.lockRecord(recno));
    // openStock selected area 72. The functions under test work on the current table, so without
    // this line they would act on the holder itself and meet no conflict.
    areas().select(kStockArea);
  }
};

// The tries are one at once and one for each half second of the budget: 1 + 5 / 0.5 = 11. Giving
// up at the question leaves that number unchanged.
TEST_F(LockLoopTest, ABudgetOfFiveSecondsGivesElevenTriesAndAsksOnlyWhenToldTo) {
  EXPECT_EQ(triesUntilGivingUp(5, false), 11);
  EXPECT_TRUE(dialogs_.shown.empty());
  dialogs_.answers = {2};  // "Rezygnacja": one more try
  EXPECT_EQ(triesUntilGivingUp(5, true), 11);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0], "UWAGA!;Final");
  // The order of the buttons gives the answers their meaning: 1 tries again, 2 gives up.
  EXPECT_EQ(dialogs_.offered[0], (std::vector<std::string>{polish("Ponowić dostęp"), "Rezygnacja"}));
}

TEST_F(LockLoopTest, TryingAgainStartsTheBudgetAnew) {
  dialogs_.answers = {1, 2};
  // The first round makes 1 + 2 tries. Answer 1 grants another full second, which adds 2 more
  // without a new immediate try, so 5 in all before answer 2 ends it.
  EXPECT_EQ(triesUntilGivingUp(1, true), 5);
  EXPECT_EQ(dialogs_.shown.size(), 2u);
  // With no budget only the immediate try is left.
  EXPECT_EQ(triesUntilGivingUp(0, true), 1);
}

TEST_F(LockLoopTest, TheCountdownShowsOnTheBottomRowWhichIsPutBackAfterwards) {
  console::Console& console = useConsole();
  console.screen().write(24, 0, "before", console.colors().standard);
  std::vector<std::string> rows;
  EXPECT_TRUE(retryWithCountdown(1, {"Waiting", "Final"}, false, [&] {
    // The row is read inside the attempt, so each entry shows what stood there while that try ran.
    // The first try comes before the countdown, hence only rows[1] and rows[2] are compared. The
    // third try succeeds and ends the loop.
    rows.push_back(console.screen().rowText(24));
    return rows.size() == 3;
  }));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rightTrimmed(rows[1]), "Waiting (1.0 s., ESC-rezygnacja)");
  EXPECT_EQ(rightTrimmed(rows[2]), "Waiting (0.5 s., ESC-rezygnacja)");
  EXPECT_EQ(rightTrimmed(console.screen().rowText(24)), "before");
}

TEST_F(LockLoopTest, EscapeMakesTheTryJustMadeTheLast) {
  console::Console& console = useConsole({console::key::Esc, 'x'});
  // The budget of 100 would allow 201 tries. Escape stops after the first one, and although asking
  // is on, no question follows.
  EXPECT_EQ(triesUntilGivingUp(100, true), 1);
  EXPECT_TRUE(dialogs_.shown.empty());
  // Only the Escape was taken from the keyboard; the key behind it is still waiting.
  EXPECT_EQ(console.keyboard().wait(0), 'x');
}

// A clerk types ahead while a lock is briefly held elsewhere: the keys
// reach the screens that follow, in order.
TEST_F(LockLoopTest, KeysTypedAheadDuringAWaitAreKept) {
  console::Console& console = useConsole({'D', console::key::Enter});
  int tries = 0;
  // The loop has to look for Escape between tries without using up other keys. Success on the
  // third try leaves both keys in their order.
  EXPECT_TRUE(retryWithCountdown(5, {"Waiting", "Final"}, true, [&] { return ++tries == 3; }));
  EXPECT_EQ(console.keyboard().wait(0), 'D');
  EXPECT_EQ(console.keyboard().wait(0), console::key::Enter);
}

TEST_F(LockLoopTest, RecordLockWaitsForTheHolderAndReleasesOtherLocksUnlessKept) {
  holdElsewhere(2);
  stock().goTo(2);
  // The first argument lets the dialog appear, the second refuses deleted records and the third
  // keeps the locks already held.
  EXPECT_FALSE(lockCurrentRecord(true, false, false));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0], polish("UWAGA!;Rekord chwilowo niedostępny"));

  stock().goTo(1);
  ASSERT_TRUE(lockCurrentRecord(false, false, false));
  stock().goTo(3);
  // Keeping is on here, so record 3 joins record 1. The next call has it off and leaves record 1
  // alone, dropping 3.
  ASSERT_TRUE(lockCurrentRecord(false, false, true));
  EXPECT_EQ(stock().lockedRecords(), (std::vector<std::uint32_t>{1, 3}));
  stock().goTo(1);
  ASSERT_TRUE(lockCurrentRecord(false, false, false));
  EXPECT_EQ(stock().lockedRecords(), (std::vector<std::uint32_t>{1}));
}

TEST_F(LockLoopTest, ADeletedRecordIsRefusedWhenAskedTo) {
  ASSERT_TRUE(stock().lockRecord(1));
  stock().deleteRecord();
  // The lock served the deletion; dropping it lets the calls below start with none held.
  stock().unlockAll();
  EXPECT_FALSE(lockCurrentRecord(true, true, false));
  EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"UWAGA !;Rekord skasowany."});
  // The same refusal with the first argument false is silent, so the count of dialogs stays at 1.
  // With the second argument false too, the deleted record can be locked.
  EXPECT_FALSE(lockCurrentRecord(false, true, false));
  EXPECT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(lockCurrentRecord(false, false, false));
}

TEST_F(LockLoopTest, TableLockFailsWhileARecordIsHeldElsewhere) {
  holdElsewhere(3);
  EXPECT_FALSE(lockCurrentTable(true));
  EXPECT_EQ(dialogs_.shown, std::vector<std::string>{polish("UWAGA!;Zbiór chwilowo niedostępny")});
  // Closing the area gives up its record lock, which was all that stood in the way of the table
  // lock.
  areas().close(72);
  EXPECT_TRUE(lockCurrentTable(false));
  EXPECT_TRUE(stock().holdsFileLock());
}

TEST_F(LockLoopTest, AppendAddsALockedBlankRecordOrPutsThePointerBack) {
  stock().goTo(2);
  ASSERT_TRUE(appendLockedRecord(false, false));
  // KC has three records, so the new one is number 4, and it is the only one locked.
  EXPECT_EQ(stock().recno(), 4u);
  EXPECT_EQ(stock().lockedRecords(), std::vector<std::uint32_t>{4});
  EXPECT_EQ(stock().field(0).str(), "      ");
  // The lock on record 4 would otherwise make the table lock in area 72 fail.
  stock().unlockAll();

  holdElsewhere(0);
  // Record 2 is neither the first nor the last, so finding the pointer there afterwards shows that
  // it was put back.
  stock().goTo(2);
  EXPECT_FALSE(appendLockedRecord(true, false));
  EXPECT_EQ(stock().recno(), 2u);
  EXPECT_EQ(dialogs_.shown, std::vector<std::string>{polish("UWAGA!;Zapisanie danych chwilowo niemożliwe")});
}

TEST_F(LockLoopTest, FunctionsAreReachableByName) {
  app::registerProgramFunctions();
  // The functions are given no table: they act on KC, which the fixture left selected.
  Value locked = xbase::functions().call("LOCKREC", xbase::ValueList{Value(false), Value(false), Value(false)});
  EXPECT_TRUE(locked.logical());
  EXPECT_TRUE(xbase::functions().call("LOCKFILE", xbase::ValueList{Value(false)}).logical());
  EXPECT_TRUE(xbase::functions().call("ADDREC", xbase::ValueList{Value(false), Value(true)}).logical());
}

}  // namespace
}  // namespace gm::catalogue
