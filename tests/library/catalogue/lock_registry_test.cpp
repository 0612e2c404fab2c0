// The lock registry within one process: a row per table live while locks
// are held there and idle otherwise, the unrecorded areas, the recording
// switch, the conflict message, the closing, the rows of a run of units,
// and the LOGLOCKS switch.
#include "library/catalogue/lock_registry.h"

#include "library/catalogue/lock_loop.h"
#include "library/catalogue/lock_registry_functions.h"
#include "library/catalogue/lock_registry_rows.h"
#include "library/catalogue/text_utilities.h"
#include "lock_fixture.h"

namespace gm::catalogue {
namespace {

using testing::LockTest;
using xbase::Value;

// Each test starts with the registry open for user JAN under this process id. The base fixture
// released its own locks on KC before that, so no row is live yet.
class LockRegistryTest : public LockTest {
 protected:
  LockRegistryTest() { openRegistry("JAN"); }

  // The area is empty once the registry is closed, so call this only while it is open.
  table::Table& registry() { return *areas().table(kLockRegistryNumber); }
  // The live rows of the registry, in record order.
  std::vector<RegistryRow> rows() {
    std::vector<RegistryRow> result;
    table::Table& t = registry();
    // With no index active the rows come in the order they were added. The scan leaves the
    // registry's pointer past the last row, so a test that reads fields afterwards must first go
    // to a row.
    t.setOrder(0);
    for (t.first(); !t.eof(); t.skip()) {
      // An idle row is a deleted one that stays in the table for later use.
      if (t.deleted()) continue;
      result.push_back({static_cast<long>(t.field(0).num()), rightTrimmed(t.field(1).str()),
                        static_cast<long>(t.field(2).num()), t.field(3).str()});
    }
    return result;
  }
  // The user keeps the padding of the eight character field, since rows() trims only the path.
  RegistryRow rowOf(long recno) const { return {static_cast<long>(::getpid()), stockPath(), recno, "JAN     "}; }
};

TEST_F(LockRegistryTest, OpeningCreatesTheRegistryInTheInstallationDirectory) {
  EXPECT_TRUE(std::filesystem::exists(root_.file("INSTAL/LOCKS.DBF")));
  EXPECT_EQ(registry().alias(), "LOCKS");
  // Opening the registry must not change the selected area, as the callers go on working with
  // their own table.
  EXPECT_EQ(areas().current(), kStockArea);
  // Opening it a second time is harmless and reports success.
  EXPECT_TRUE(lockRegistry().open(""));
}

TEST_F(LockRegistryTest, OneRowPerTableIsLiveWhileLocksAreHeldAndIdleOtherwise) {
  ASSERT_TRUE(stock().lockRecord(2));
  ASSERT_TRUE(stock().lockRecord(3));
  EXPECT_EQ(rows(), std::vector<RegistryRow>{rowOf(2)}) << "the table's row names its first lock";
  // rows() has run to the end of the table, so the pointer is set back to the single row.
  registry().goTo(1);
  EXPECT_EQ(registry().field(5).str().size(), 8u);
  EXPECT_EQ(registry().field(5).str()[2], ':');
  EXPECT_FALSE(registry().field(4).date().empty());

  stock().unlockRecord(2);
  // The row still says 2 although only record 3 is locked: it names the lock that made it and is
  // not rewritten as locks come and go.
  EXPECT_EQ(rows(), std::vector<RegistryRow>{rowOf(2)}) << "record 3 is still held";
  stock().unlockRecord(3);
  EXPECT_TRUE(rows().empty());
  registry().goTo(1);
  EXPECT_TRUE(registry().deleted());
  EXPECT_EQ(registry().field(2).num(), 2) << "an idle row keeps its keys";

  ASSERT_TRUE(stock().lockRecord(1));
  ASSERT_TRUE(stock().lockFile());
  // Record 1 and then the whole table are locked now, yet the idle row returns with its old record
  // number 2. Live or idle is what counts here, not the number.
  EXPECT_EQ(rows(), std::vector<RegistryRow>{rowOf(2)});
  stock().unlockAll();
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(registry().recordCount(), 1u) << "the same row serves every lock of the table";
}

TEST_F(LockRegistryTest, ARunOfUnitsKeepsItsRowsLiveUntilTheRunEnds) {
  {
    // The braces bound the run: the object's end is what turns the rows idle, so the check for no
    // rows has to stand after the closing brace.
    const IdleRowsDeferral run;
    ASSERT_TRUE(stock().lockRecord(2));
    stock().unlockRecord(2);
    EXPECT_EQ(rows(), std::vector<RegistryRow>{rowOf(2)}) << "idle only when the run ends";
    ASSERT_TRUE(stock().lockRecord(3));
    stock().unlockAll();
    // Nothing is locked at this point, but the row made for record 2 stays live.
    EXPECT_EQ(rows(), std::vector<RegistryRow>{rowOf(2)});
  }
  EXPECT_TRUE(rows().empty()) << "the run's end turns the row idle";
  ASSERT_TRUE(stock().lockRecord(3));
  EXPECT_EQ(rows(), std::vector<RegistryRow>{rowOf(2)}) << "and a lock after it makes it live again";
  stock().unlockAll();
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(registry().recordCount(), 1u);
}

TEST_F(LockRegistryTest, AppendedRecordsAreRecorded) {
  ASSERT_TRUE(stock().appendBlank());
  // Appending locks the new record, number 4 after the three of the fixture, and that lock is
  // recorded like any other.
  EXPECT_EQ(rows(), std::vector<RegistryRow>{rowOf(4)});
}

TEST_F(LockRegistryTest, UnrecordedAreasAndTheSwitchLeaveNoRows) {
  openStock(3, "USERS");
  ASSERT_TRUE(areas().currentTable()->lockRecord(1));
  // The switch returns its previous state: true here, and false when it is turned on again below.
  // The lock on record 2 falls in between and the one in area 3 is never recorded, so both leave
  // no row.
  EXPECT_TRUE(lockRegistry().setRecording(false));
  ASSERT_TRUE(stock().lockRecord(2));
  EXPECT_FALSE(lockRegistry().setRecording(true));
  EXPECT_TRUE(rows().empty());
}

TEST_F(LockRegistryTest, AFailedLockNamesTheHolderShownAtOnceOrKeptForTheWaitingLoop) {
  ASSERT_TRUE(stock().lockRecord(2));
  openStock(72, "OTHER");
  table::Table& other = *areas().currentTable();
  // This lock is tried outside the waiting loop, so its message is shown at once.
  EXPECT_FALSE(other.lockRecord(2));
  const std::string expected = "Rekord 2 w tabeli " + stockPath() + ";jest blokowany przez JAN";
  EXPECT_EQ(dialogs_.shown, std::vector<std::string>{expected});

  other.goTo(2);
  EXPECT_FALSE(lockCurrentRecord(true, false, false));
  // Within the loop the failed tries show nothing themselves; the message replaces the general
  // text of the final question. Hence 2 dialogs so far: one direct, one from the loop.
  EXPECT_EQ(dialogs_.shown.back(), "UWAGA!;" + expected);
  EXPECT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(lockRegistry().conflictMessage(), expected);

  EXPECT_FALSE(lockCurrentTable(true));
  // The wording follows the lock that was asked for: a table lock was refused, though JAN holds
  // just one record.
  EXPECT_EQ(dialogs_.shown.back(), "UWAGA!;Tabela " + stockPath() + ";jest blokowana przez JAN");
}

TEST_F(LockRegistryTest, AFailedRecordLockWhoseHolderTheRegistryLacksNamesNobody) {
  ASSERT_TRUE(stock().lockRecord(1));  // JAN's recorded lock of record 1
  EXPECT_TRUE(lockRegistry().setRecording(false));
  ASSERT_TRUE(stock().lockRecord(3));  // a lock the registry does not know
  // Recording is on again before the refused lock, so the silence comes from the missing row and
  // not from the switch.
  EXPECT_FALSE(lockRegistry().setRecording(true));
  openStock(72, "OTHER");
  EXPECT_FALSE(areas().currentTable()->lockRecord(3));
  EXPECT_TRUE(dialogs_.shown.empty());  // JAN's row is of another record
}

TEST_F(LockRegistryTest, ClosingRemovesTheOwnRowsAndStopsRecording) {
  ASSERT_TRUE(stock().lockRecord(1));
  lockRegistry().close();
  EXPECT_FALSE(lockRegistry().isOpen());
  EXPECT_EQ(areas().table(kLockRegistryNumber), nullptr);
  EXPECT_EQ(areas().lockObserver(), nullptr);
  // No observer is left, so releasing the lock no longer reaches the closed registry.
  stock().unlockAll();
  // The registry is opened again to read what the closing left in it.
  openRegistry("JAN");
  EXPECT_TRUE(rows().empty());
}

TEST_F(LockRegistryTest, ReleasingAllRemovesEveryRowOfThisProcessAndKeepsTheRegistryOpen) {
  ASSERT_TRUE(stock().lockRecord(1));
  ASSERT_TRUE(stock().lockRecord(3));
  // The registry is told directly, without an unlock of KC; the last argument makes the notice
  // cover all rows of the process.
  lockRegistry().lockReleased(0, "", 0, true);
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(lockRegistry().isOpen());
}

// This test uses the base fixture because LockRegistryTest opens the registry in its constructor,
// before the directory could be changed.
TEST_F(LockTest, ARegistryThatCannotBeCreatedStaysClosedAndRecordsNothing) {
  context_.memvars.assign("DIRINST", Value("\\NOWHERE\\"));
  EXPECT_FALSE(lockRegistry().open(""));
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.shown.back(), polish("Brak rejestru blokowań - LOCKS.DBF"));
  EXPECT_FALSE(lockRegistry().isOpen());
  EXPECT_EQ(areas().lockObserver(), nullptr);
  // Locking itself does not depend on the registry.
  EXPECT_TRUE(stock().lockRecord(1));
}

TEST(LockRegistrySwitch, LogLocksAsksForTheRegistryWithTOrSemicolon) {
  // Upper and lower case both count, and a longer word such as "tak" is accepted as well as the
  // single letter.
  const std::pair<const char*, bool> cases[] = {{"", false}, {"N", false}, {"T", true}, {"tak", true}, {";", true},
                                                {"F", false}};
  for (const auto& [text, wanted] : cases) EXPECT_EQ(registryWanted(text), wanted) << text;
}

}  // namespace
}  // namespace gm::catalogue
