// Two processes on one data directory: the waiting open, the directory lock
// and the exclusive rebuild.
#include <filesystem>

#include "catalogue_fixture.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/directory_lock.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "support/child_process.h"

namespace gm::catalogue {
namespace {

using gm::testing::ChildProcess;
using gm::testing::Signal;
using testing::CatalogueTest;
using xbase::Value;

// Plays the second program with a child process. held_ tells the test that the child has the
// table, and release_ lets the child end; a test must post release_ before it waits for the child,
// or both would wait for each other.
class SharingTest : public CatalogueTest {
 protected:
  SharingTest() {
    table::WorkAreas::createTable(dataFile("KC.DBF"), {{"SWW", 'C', 6, 0}, {"STAN", 'N', 10, 2}});
    // PRNTF is the budget of a waiting open. A value of 1 keeps the refused opens short; tests
    // that need a longer wait assign their own.
    context_.memvars.declarePublic("PRNTF", Value(1));
  }

  // Matches the table created in the constructor, so opening it calls for no rebuild unless a test
  // changes a field.
  static TableDescriptor stock() {
    TableDescriptor d;
    d.number = 71;
    d.alias = "KC";
    d.directory = "\\DATA\\";
    d.file = "KC.DBF";
    d.fields = {charField("SWW", 6), numField("STAN", 10, 2)};
    return d;
  }

  // A child that holds the table (exclusively or shared) until released.
  std::unique_ptr<ChildProcess> holdTable(bool exclusive) {
    auto child = std::make_unique<ChildProcess>([this, exclusive] {
      // Posting held_ only after a successful open means that the test never goes on while the
      // table is still free.
      table::AreaSelection in(areas(), 300);
      if (!areas().use({dataFile("KC.DBF"), "HELD", exclusive, false})) return false;
      held_.post();
      release_.wait();
      return true;
    });
    EXPECT_TRUE(held_.wait());
    return child;
  }

  Signal held_, release_;
};

TEST_F(SharingTest, WaitingOpenGivesUpAfterItsBudgetWithTheSharingError) {
  auto child = holdTable(true);
  EXPECT_FALSE(dbfOpen(stock(), ""));
  ASSERT_FALSE(dialogs_.shown.empty());
  const std::string& shown = dialogs_.shown.back();
  EXPECT_NE(shown.find("(DOS 32)"), std::string::npos) << shown;
  // In the program's words, not the system's, naming the file, not its path.
  EXPECT_TRUE(shown.starts_with(polish("Błąd otwarcia zbioru KC.DBF;"))) << shown;
  EXPECT_EQ(shown.find(root_.path()), std::string::npos) << shown;
  EXPECT_EQ(shown.find("in use"), std::string::npos) << shown;
  // The same open succeeds once the child has ended, which shows that the hold alone caused the
  // refusal.
  release_.post();
  EXPECT_TRUE(child->wait());
  EXPECT_TRUE(dbfOpen(stock(), ""));
}

TEST_F(SharingTest, EscapeStopsTheWaitAtOnce) {
  // The budget is made large so that the Esc key, queued before the console takes over the
  // backend, is what ends the wait.
  context_.memvars.assign("PRNTF", Value(10000));
  auto backend = std::make_unique<console::HeadlessBackend>();
  backend->push(console::key::Esc);
  console::Console screen(std::move(backend));
  console::ConsoleScope current(screen);
  auto child = holdTable(true);
  EXPECT_FALSE(dbfOpen(stock(), ""));
  release_.post();
  EXPECT_TRUE(child->wait());
}

TEST_F(SharingTest, WaitingOpenSucceedsWhenTheTableIsReleasedInTime) {
  context_.memvars.assign("PRNTF", Value(20));
  Signal trying;
  ChildProcess child([&] {
    table::AreaSelection in(areas(), 300);
    if (!areas().use({dataFile("KC.DBF"), "HELD", true, false})) return false;
    held_.post();
    trying.wait();
    return true;  // ends, and with it the hold
  });
  ASSERT_TRUE(held_.wait());
  // The child may still hold the table when the open below first tries. The budget of 20 covers
  // the time it needs to end, so either order of events passes.
  trying.post();
  EXPECT_TRUE(dbfOpen(stock(), "X"));
  EXPECT_TRUE(child.wait());
}

TEST_F(SharingTest, RebuildNeedsTheTableExclusively) {
  TableDescriptor wider = stock();
  wider.fields[1] = numField("STAN", 14, 2);
  // A shared hold is enough to stop this open: the wider STAN calls for a rebuild, and that needs
  // the table alone. The refused open must leave area 71 empty, and the later one ends up shared
  // again after its exclusive rebuild.
  auto child = holdTable(false);
  EXPECT_FALSE(dbfOpen(wider, "P"));
  EXPECT_EQ(areas().table(71), nullptr);
  release_.post();
  EXPECT_TRUE(child->wait());
  EXPECT_TRUE(dbfOpen(wider, "P"));
  EXPECT_EQ(areas().table(71)->layout().field(1).width, 14);
  EXPECT_TRUE(areas().table(71)->shared());
}

TEST_F(SharingTest, DirectoryLockHoldsOtherOpensUntilItsProcessEnds) {
  Signal locked, done;
  ChildProcess child([&] {
    PathLock lock = lockPath("\\DATA\\");
    if (lock.handle < 0) return false;
    locked.post();
    done.wait();
    return true;  // ends without erasing the lock file
  });
  ASSERT_TRUE(locked.wait());
  EXPECT_FALSE(isPathFree("\\DATA\\"));
  EXPECT_EQ(lockPath("\\DATA\\").handle, -1);
  // The first answer tries again and the second gives up, hence two dialogs.
  dialogs_.answers = {1, 2};
  EXPECT_FALSE(dbfOpen(stock(), ""));
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0], polish("Brak dostępu do katalogu zbioru: ") + "\\DATA\\KC.DBF");
  done.post();
  EXPECT_TRUE(child.wait());
  // The lock ends with its process, not with its file. This check has to come before isPathFree,
  // which removes the file left behind.
  EXPECT_TRUE(std::filesystem::exists(dataFile(kDirectoryLockFile)));
  EXPECT_TRUE(isPathFree("\\DATA\\"));
  EXPECT_FALSE(std::filesystem::exists(dataFile(kDirectoryLockFile)));
  EXPECT_TRUE(dbfOpen(stock(), ""));
}

}  // namespace
}  // namespace gm::catalogue
