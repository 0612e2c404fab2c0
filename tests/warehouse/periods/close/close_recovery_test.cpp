// A month close killed at points spread over its run: until a user with the
// close right goes on with it, nobody works on the card tables; going on
// ends the data exactly as after a close that was never stopped, wherever
// the installation is mounted by then.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "support/child_process.h"
#include "support/fault_seam.h"
#include "support/held_elsewhere.h"
#include "warehouse/periods/close/close_fixture.h"
#include "warehouse/periods/close/close_run.h"

namespace gm::periods {
namespace {

namespace fs = std::filesystem;

class CloseRecoveryTest : public CloseTest {
 protected:
  CloseRecoveryTest() {
    set.parameter("MKCMC", xbase::Value("2406")).parameter("MEMOMC", xbase::Value(3.0));
    set.parameter("MEMARCH", xbase::Value("T"));
    useArchive();
    approved(key("PZ", "+", "PZ/1"), {posted("A1", 2, 10, "2407"), posted("B1", 1, 4, "2408")});
    approved(key("WZ", "-", "WZ/1"), {posted("A1", 1, 1, "2403"), posted("B1", 1, 1, "2402")});
    approved(key("WZ", "-", "WZ/2"), {posted("A1", 1, 1, "2403"), posted("A1", 1, 1, "2404")});
    approved(key("RW", "-", "EMPTY"), {});
    fs::copy(set.root(), saved_.path(), fs::copy_options::recursive);
    testing::FaultSeam counter;
    {
      native::ScopedIoSeam installed(counter);
      closeMonthConfirmed();
    }
    calls_ = counter.calls();
    expected_ = snapshot();
  }

  void restoreDataSet() {
    for (const auto& entry : fs::directory_iterator(set.root())) fs::remove_all(entry.path());
    fs::copy(saved_.path(), set.root(), fs::copy_options::recursive);
    set.parameter("MKCMC", xbase::Value("2406"));
  }

  // A fresh data set whose close was killed by `arm`'s moment.
  void killClose(const std::function<void(testing::FaultSeam&)>& arm) {
    restoreDataSet();
    testing::ChildProcess child([&] {
      testing::FaultSeam killer;
      native::ScopedIoSeam installed(killer);
      arm(killer);
      closeMonthConfirmed();
      return true;
    });
    child.wait();
    ASSERT_EQ(child.exitCode(), -SIGKILL);
  }
  void killCloseAt(std::uint64_t call) {
    killClose([call](testing::FaultSeam& killer) { killer.killAt(call); });
  }
  std::uint64_t callAt(int percent) const { return calls_ * static_cast<std::uint64_t>(percent) / 100; }

  // A close killed just after its journal says the cards are being rolled.
  void killCloseWhileRolling() {
    killClose([](testing::FaultSeam& killer) { killer.killAfter(native::IoCall::Rename, "zamkn.jrn"); });
    ASSERT_TRUE(rolling());
  }

  bool closed() { return snapshot().find("MKCMC 2407") != std::string::npos; }

  bool rolling() {
    const std::optional<CloseRecord> record = closeJournal().read();
    return record && record->phase == ClosePhase::Rolling;
  }

  // Whether an open of the stock cards is refused, naming the stopped close.
  bool cardsRefused() {
    set.dialogs().shown.clear();
    catalogue::TableUse use(cards::kStockCardsTable, "");
    return !use && shown("Zamknięcie miesiąca 24.06 zostało przerwane");
  }

  // Every card is reached once through the first index of its table.
  bool indexesAgree() {
    for (const int number : {cards::kProductsTable, cards::kStockCardsTable}) {
      catalogue::TableUse use(number, "");
      use->setOrder(1);
      std::set<std::uint32_t> reached;
      for (use->first(); use->valid(); use->next()) reached.insert(use->recno());
      if (reached.size() != use->recordCount()) return false;
    }
    return true;
  }

  std::string file(const std::string& name) { return set.root() + "/DANE/F01/" + name; }

  testing::TempDir saved_;
  std::uint64_t calls_ = 0;
  std::string expected_;
};

TEST_F(CloseRecoveryTest, AKilledCloseHoldsTheCardsUntilItIsFinishedAndEndsAsAnUninterruptedOne) {
  ASSERT_NE(expected_.find("MKCMC 2407"), std::string::npos);
  ASSERT_GT(calls_, 50u);
  int heldMoments = 0;
  for (int percent = 0; percent < 100; percent += 5) {
    if (percent == 0) killCloseWhileRolling();  // one moment surely in the roll
    else killCloseAt(callAt(percent));
    const bool held = rolling();
    heldMoments += held;
    EXPECT_EQ(cardsRefused(), held) << "killed at " << percent << "% of the close";
    set.dialogs().shown.clear();
    closeMonthConfirmed();
    EXPECT_EQ(snapshot(), expected_) << "killed at " << percent << "% of the close";
    EXPECT_TRUE(indexesAgree()) << "killed at " << percent << "% of the close";
    EXPECT_FALSE(cardsRefused());
  }
  EXPECT_GT(heldMoments, 0);
}

TEST_F(CloseRecoveryTest, OnlyTheCloseRightGoingOnWithTheCloseTouchesTheStoppedClose) {
  killCloseWhileRolling();
  const std::string halfRolled = testing::readFile(file("KM.DBF"));
  documents::logInWithLevel('3');
  EXPECT_TRUE(cardsRefused());
  set.dialogs().answers = {2, 1};
  closeMonth();
  EXPECT_TRUE(shown("Próba wejścia do funkcji przez osobę nieupoważnioną"));
  documents::logInWithLevel('1');
  set.dialogs().answers = {1};  // REZYGNACJA at the first question
  closeMonth();
  EXPECT_TRUE(rolling());
  EXPECT_EQ(testing::readFile(file("KM.DBF")), halfRolled);
  closeMonthConfirmed();
  EXPECT_EQ(snapshot(), expected_);
}

TEST_F(CloseRecoveryTest, CopiesOlderThanTheTablesAreNotPutBack) {
  killCloseWhileRolling();
  {
    CloseAdmission bypass;  // a session that got past the hold
    cards::StockCard added;
    added.warehouse = "  1";
    added.index = "C1";
    set.stockCard(added);
  }
  const std::string changed = testing::readFile(file("KM.DBF"));
  closeMonthConfirmed();
  EXPECT_TRUE(shown("Kartoteki zmieniono po przerwaniu zamknięcia"));
  EXPECT_TRUE(rolling());
  EXPECT_EQ(testing::readFile(file("KM.DBF")), changed);
}

// A copy killed before its rename leaves its temporary beside the cards:
// the next close removes one left while it took its copies, the finish of
// a stopped close one left while it put them back.
TEST_F(CloseRecoveryTest, TheTemporariesOfKilledCopiesAreRemoved) {
  killClose([](testing::FaultSeam& killer) { killer.killAfter(native::IoCall::Write, ".$cp"); });
  EXPECT_FALSE(rolling());
  EXPECT_EQ(copyTemporaries(), 1);
  closeMonthConfirmed();
  EXPECT_EQ(copyTemporaries(), 0);
  EXPECT_EQ(snapshot(), expected_);

  killCloseWhileRolling();
  testing::ChildProcess finishing([&] {
    testing::FaultSeam killer;
    native::ScopedIoSeam installed(killer);
    killer.killAfter(native::IoCall::Write, ".$cp");
    closeMonthConfirmed();
    return true;
  });
  finishing.wait();
  ASSERT_EQ(finishing.exitCode(), -SIGKILL);
  EXPECT_TRUE(rolling());
  EXPECT_EQ(copyTemporaries(), 1);
  closeMonthConfirmed();
  EXPECT_EQ(copyTemporaries(), 0);
  EXPECT_EQ(snapshot(), expected_);
  EXPECT_TRUE(indexesAgree());
}

// Another workstation has the stock cards open: the finish is refused
// with its one message, not with the open engine's boxes before it, and
// the stopped close waits whole for a later try.
TEST_F(CloseRecoveryTest, AFinishRefusedBecauseOthersWorkSaysOnlyWhy) {
  killCloseWhileRolling();
  const std::string halfRolled = testing::readFile(file("KM.DBF"));
  {
    testing::HeldElsewhere stockCardsOpen([](const testing::HeldElsewhere::Keep& keep) {
      CloseAdmission bypass;  // a session that got past the hold
      catalogue::TableUse use(cards::kStockCardsTable, "");
      return use && keep();
    });
    set.dialogs().shown.clear();
    closeMonthConfirmed();
    // the question KONTYNUACJA answered, then the refusal alone
    EXPECT_EQ(set.dialogs().shown.size(), 2u) << ::testing::PrintToString(set.dialogs().shown);
    EXPECT_TRUE(shown("Kartoteki są używane przez innych użytkowników.;Nie można dokończyć przerwanego zamknięcia."));
    EXPECT_TRUE(rolling());
    EXPECT_EQ(testing::readFile(file("KM.DBF")), halfRolled);
  }
  closeMonthConfirmed();
  EXPECT_EQ(snapshot(), expected_);
}

TEST_F(CloseRecoveryTest, AKilledCloseIsFinishedWhereTheInstallationWasMovedTo) {
  killCloseWhileRolling();
  EXPECT_EQ(testing::readFile(file("zamkn.jrn")).find(set.root()), std::string::npos);
  testing::TempDir elsewhere;
  const std::string moved = elsewhere.path() + "/moved";
  fs::rename(set.root(), moved);
  catalogue::catalogueState().pathRoot = moved;
  closeMonthConfirmed();
  catalogue::catalogueState().pathRoot = set.root();
  fs::rename(moved, set.root());
  EXPECT_EQ(snapshot(), expected_);
}

TEST(CloseJournalTest, AJournalNamingItsFilesByAbsolutePathsIsStillRead) {
  testing::TempDir directory;
  const std::string base = directory.path() + "/";
  testing::writeFile(base + "zamkn.jrn", "GM-CLOSE 1\nMONTH\nROLLING\n2406\n2407\n1\n/old/F01/KC.DBF\n"
                                                 "/old/F01/KC.$zm\nEND\n");
  const std::optional<CloseRecord> record = CloseJournal(base).read();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->copies, (std::vector<CardCopy>{{"/old/F01/KC.DBF", "/old/F01/KC.$zm"}}));
}

TEST(CloseJournalTest, AJournalWithACorruptCountOfCopiesIsUnreadable) {
  testing::TempDir directory;
  const std::string base = directory.path() + "/";
  for (const char* count : {"", "x", "1x", " 1", "-1", "99999999999999999999", "2"}) {
    testing::writeFile(base + "zamkn.jrn", std::string("GM-CLOSE 2\nMONTH\nROLLING\n2406\n2407\n") + count +
                                               "\nKC.DBF\nKC.$zm\nEND\n");
    EXPECT_FALSE(CloseJournal(base).read()) << "count \"" << count << "\"";
  }
}

}  // namespace
}  // namespace gm::periods
