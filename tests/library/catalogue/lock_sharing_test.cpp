// Two processes with the lock registry on: a record held by one makes the
// other wait, count down and give up, naming the holder - also a holder on
// another workstation, whose process id does not run here; a process
// killed while holding locks leaves no lock behind, and its registry rows
// go when the registry is opened next or when a conflict would name it;
// sessions starting together, one of them making the registry, both record
// their locks.
#include <signal.h>

#include <fstream>

#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "lock_fixture.h"
#include "platform/native/io_seam.h"
#include "support/child_process.h"

namespace gm::catalogue {
namespace {

using gm::testing::ChildProcess;
using gm::testing::Signal;
using testing::LockTest;

// A child process that opens the registry under a user, then (at once, or
// when told to go) holds KC's record 2 until released; then it ends, or
// kills itself.
struct Holder {
  Signal registered, go, held, release;
  std::unique_ptr<ChildProcess> process;
};

// A process id no process of this host can have (beyond its largest), as
// the id of a session on another workstation looks from here.
long idOfAnotherWorkstation() {
  long largest = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> largest;
  return largest + 1000;
}

class LockSharingTest : public LockTest {
 protected:
  // Before any child starts, this process keeps no table open that the
  // child would share (a forked open shares its locks).
  LockSharingTest() { areas().closeAll(); }

  // `processId`: the id the holder records (0: its own).
  void holdRecord(Holder& holder, const std::string& user, bool killedWhenReleased, bool waitsToGo = false,
                  long processId = 0) {
    holder.process = std::make_unique<ChildProcess>([this, &holder, user, killedWhenReleased, waitsToGo, processId] {
      lockRegistry().close();  // this process's open registry belongs to the parent
      openRegistry(user, processId != 0 ? processId : ::getpid());
      holder.registered.post();
      if (waitsToGo && !holder.go.wait()) return false;
      openStock(kStockArea, "KC");
      if (!stock().lockRecord(2)) return false;
      holder.held.post();
      holder.release.wait();
      if (killedWhenReleased) ::raise(SIGKILL);
      return true;
    });
    ASSERT_TRUE(holder.registered.wait());
    if (!waitsToGo) {
      ASSERT_TRUE(holder.held.wait());
    }
  }

  // The user identifiers of the live registry rows, read as a plain table.
  std::vector<std::string> registryUsers() {
    table::AreaSelection in(areas(), 400);
    EXPECT_TRUE(areas().use({root_.file("INSTAL/LOCKS.DBF"), "READER", false, true}));
    std::vector<std::string> users;
    table::Table& t = *areas().currentTable();
    for (t.first(); !t.eof(); t.skip())
      if (!t.deleted()) users.push_back(t.field(3).str());
    areas().close(400);
    return users;
  }

  std::string conflictOnRecord2(const std::string& user) const {
    return "Rekord 2 w tabeli " + stockPath() + ";jest blokowany przez " + user;
  }
};

TEST_F(LockSharingTest, AHeldRecordMakesTheOtherWaitCountDownAndGiveUpNamingTheHolder) {
  Holder anna;
  holdRecord(anna, "ANNA", false);
  console::Console& console = useConsole();
  openRegistry("JAN");
  openStock(kStockArea, "KC");
  stock().goTo(2);
  EXPECT_FALSE(lockCurrentRecord(true, false, false));
  EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"UWAGA!;" + conflictOnRecord2("ANNA")});

  std::vector<std::string> bottomRows;
  EXPECT_FALSE(retryWithCountdown(1, {"Waiting", "Final"}, false, [&] {
    bottomRows.push_back(rightTrimmed(console.screen().rowText(24)));
    return stock().lockRecord(2);
  }));
  ASSERT_EQ(bottomRows.size(), 3u);
  EXPECT_EQ(bottomRows[2], "Waiting (0.5 s., ESC-rezygnacja)");
  EXPECT_EQ(lockRegistry().conflictMessage(), conflictOnRecord2("ANNA"));

  anna.release.post();
  EXPECT_TRUE(anna.process->wait());
  EXPECT_TRUE(lockCurrentRecord(false, false, false));
}

TEST_F(LockSharingTest, AnExclusiveOpenIsATableLockThatARefusedOpenNames) {
  Signal opened, release;
  ChildProcess ewa([&] {
    lockRegistry().close();
    openRegistry("EWA");
    areas().select(kStockArea);
    if (!areas().use({stockPath(), "KC", true, false})) return false;
    opened.post();
    release.wait();
    areas().close(kStockArea);
    return true;
  });
  ASSERT_TRUE(opened.wait());
  openRegistry("ANNA");
  EXPECT_EQ(registryUsers(), std::vector<std::string>{"EWA     "});
  areas().select(kStockArea);
  EXPECT_THROW(areas().use({stockPath(), "KC", false, false}), xbase::RuntimeError);
  EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"Tabela " + stockPath() + ";jest blokowana przez EWA"});
  release.post();
  EXPECT_TRUE(ewa.wait());
  EXPECT_TRUE(registryUsers().empty());
}

TEST_F(LockSharingTest, AKilledHolderLeavesNoLockAndItsRowsAreCleanedAtTheNextOpen) {
  Holder anna;
  holdRecord(anna, "ANNA", true);
  anna.release.post();
  EXPECT_FALSE(anna.process->wait());
  EXPECT_EQ(registryUsers(), std::vector<std::string>{"ANNA    "});
  openRegistry("JAN");
  EXPECT_TRUE(registryUsers().empty());
  openStock(kStockArea, "KC");
  stock().goTo(2);
  EXPECT_TRUE(lockCurrentRecord(false, false, false));
  EXPECT_EQ(registryUsers(), std::vector<std::string>{"JAN     "});
}

TEST_F(LockSharingTest, AConflictNamesTheLiveHolderNotAKilledOneAndCleansTheKilledOnesRows) {
  Holder anna, beata;
  holdRecord(anna, "ANNA", true);
  openRegistry("JAN");
  holdRecord(beata, "BEATA", false, true);  // opens the registry while ANNA still runs
  anna.release.post();
  EXPECT_FALSE(anna.process->wait());
  beata.go.post();
  ASSERT_TRUE(beata.held.wait());
  EXPECT_EQ(registryUsers(), (std::vector<std::string>{"ANNA    ", "BEATA   "}));

  openStock(kStockArea, "KC");
  EXPECT_FALSE(stock().lockRecord(2));
  EXPECT_EQ(dialogs_.shown, std::vector<std::string>{conflictOnRecord2("BEATA")});
  EXPECT_EQ(registryUsers(), std::vector<std::string>{"BEATA   "});
  beata.release.post();
  EXPECT_TRUE(beata.process->wait());
}

// A session on another workstation holds its rows as any other: its
// process id, which does not run here, neither hides it from a user who
// waits nor lets this workstation remove its rows; once it is gone, they go.
TEST_F(LockSharingTest, AHolderOnAnotherWorkstationIsNamedAndItsRowsStayUntilItEnds) {
  Holder anna;
  holdRecord(anna, "ANNA", true, false, idOfAnotherWorkstation());
  openRegistry("JAN");
  EXPECT_EQ(registryUsers(), std::vector<std::string>{"ANNA    "}) << "the open removed a live session's row";

  useConsole();
  openStock(kStockArea, "KC");
  stock().goTo(2);
  EXPECT_FALSE(lockCurrentRecord(true, false, false));
  EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"UWAGA!;" + conflictOnRecord2("ANNA")});
  EXPECT_EQ(registryUsers(), std::vector<std::string>{"ANNA    "});

  anna.release.post();
  EXPECT_FALSE(anna.process->wait());  // killed on its workstation, as it were
  lockRegistry().close();
  openRegistry("JAN");
  EXPECT_TRUE(registryUsers().empty()) << "the ended session's row stayed";
}

// Stops the process just before the registry's table file gets its name
// (made, or linked from the file it was written in) until told to go on.
class PauseBeforeTheRegistryIsNamed final : public native::IoSeam {
 public:
  int before(const native::IoRequest& request, std::size_t&) override {
    const std::string_view named = request.call == native::IoCall::Link     ? request.target
                                   : request.call == native::IoCall::Create ? request.path
                                                                            : std::string_view();
    if (!paused_ && named.ends_with("/LOCKS.DBF")) {
      paused_ = true;
      reached.post();
      goOn.wait(30000);
    }
    return 0;
  }
  Signal reached, goOn;

 private:
  bool paused_ = false;
};

TEST_F(LockSharingTest, SessionsStartingTogetherBothRecordTheirLocksWhileOneMakesTheRegistry) {
  PauseBeforeTheRegistryIsNamed pause;
  Signal held, release;
  ChildProcess anna([&] {
    native::ScopedIoSeam seam(pause);
    lockRegistry().close();
    openRegistry("ANNA");
    openStock(kStockArea, "KC");
    if (!lockRegistry().isOpen() || !stock().lockRecord(1)) return false;
    held.post();
    return release.wait();
  });
  ASSERT_TRUE(pause.reached.wait());
  openRegistry("JAN");  // makes the registry while ANNA is about to
  openStock(kStockArea, "KC");
  ASSERT_TRUE(stock().lockRecord(2));
  pause.goOn.post();
  ASSERT_TRUE(held.wait(30000));
  EXPECT_EQ(registryUsers(), (std::vector<std::string>{"JAN     ", "ANNA    "}));
  release.post();
  EXPECT_TRUE(anna.wait());
}

// A session making the registry holds it exclusively a moment while it
// builds its indexes: another that opens it meanwhile waits and opens it
// then, with no message.
TEST_F(LockSharingTest, ARegistryHeldAMomentElsewhereIsOpenedOnceItIsFree) {
  openRegistry("JAN");
  lockRegistry().close();
  areas().closeAll();
  Signal taken;
  ChildProcess maker([&] {
    areas().select(400);
    if (!areas().use({root_.file("INSTAL/LOCKS.DBF"), "MAKER", true, false})) return false;
    taken.post();
    ::usleep(2'000'000);  // beyond one waiting budget (PRNTF is 1 here)
    return true;
  });
  ASSERT_TRUE(taken.wait());
  lockRegistry().setHolder({static_cast<long>(::getpid()), "ANNA"});
  EXPECT_TRUE(lockRegistry().open(""));
  EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.front();
  EXPECT_TRUE(maker.wait());
}

}  // namespace
}  // namespace gm::catalogue
