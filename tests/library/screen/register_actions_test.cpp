// The register's writes on the goods register: add (with the buffers kept
// when the append fails), update (with another workstation holding or
// changing the record), delete with the reuse of the deleted record, the
// change register around the writes, a register nested in a hook and a
// hook that does not exist.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "library/changes/change_register.h"
#include "library/screen/register_run.h"
#include "platform/console/keys.h"
#include "platform/xbase/expression.h"
#include "register_fixture.h"
#include "support/child_process.h"
#include "support/scripted_dialogs.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using gm::testing::ChildProcess;
using gm::testing::Signal;
using test::RegisterTest;
using xbase::Value;

// Runs the register with scripted answers in place of the dialogs a user would see. The context
// outlives each test and holds only a pointer to the dialogs member, so the destructor takes the
// port away before that member is destroyed.
class RegisterActionsTest : public RegisterTest {
 protected:
  RegisterActionsTest() { xbase::context().setDialogPort(&dialogs); }
  ~RegisterActionsTest() override { xbase::context().setDialogPort(nullptr); }

  // Chooses a menu entry by its letter.
  void choose(char letter) { keys({letter, key::Enter}); }
  // Adds a record through the form: its code and name, each ended by Enter.
  void typeRecord(std::string_view code, std::string_view name) {
    // Each field needs its own Enter because the fixture turns confirm on: a full field does not
    // move on by itself.
    type(code);
    keys({key::Enter});
    type(name);
    keys({key::Enter});
  }
  // The variable must already exist, since the result of find is dereferenced unchecked.
  Value memvar(std::string_view name) { return *xbase::context().memvars.find(name); }
  std::uint32_t count() { return goods().recordCount(); }
  // The record of the code, or 0.
  std::uint32_t recordOf(std::string_view code) {
    // The search moves the goods table's current record, so call it after the checks that depend
    // on the position.
    return goods().seek(Value(std::string(code)), false, false) ? goods().recno() : 0;
  }

  gm::testing::ScriptedDialogs dialogs;
};

TEST_F(RegisterActionsTest, AddingWritesEachAcceptedFormUntilEscAndShowsTheLastAdded) {
  choose('d');
  typeRecord("Z001", "Nowy");
  keys({key::Esc});
  run();
  // One preparation is for the saved record and one for the next form, which Esc leaves.
  EXPECT_EQ(callsOf("US_XX").size(), 2u);
  EXPECT_EQ(callsOf("RP_XX"), std::vector<std::string>{"RP_XX D"});
  EXPECT_EQ(callsOf("DS_XX D").size(), 1u);
  EXPECT_EQ(count(), 31u);
  EXPECT_EQ(code(), "Z001");
  // Z001 sorts behind C010, the last of the 30 fixture records, so it stands in the bottom row of
  // the ten-row page.
  EXPECT_EQ(pageRow(9).substr(0, 11), "  Z001 Nowy");
  EXPECT_TRUE(goods().lockedRecords().empty());
}

TEST_F(RegisterActionsTest, WithDopiOneRecordIsAddedAndTheMenuReturns) {
  xbase::context().memvars.declarePrivate("DOPI", true);
  choose('d');
  typeRecord("Z001", "Nowy");
  run();
  // No Esc is queued and only one form was prepared: DOPI ends the adding after the first record.
  EXPECT_EQ(callsOf("US_XX").size(), 1u);
  EXPECT_EQ(count(), 31u);
}

TEST_F(RegisterActionsTest, ARefusedCheckWritesNothingAndPreparesAFreshForm) {
  refuseChecks = 1;
  choose('d');
  typeRecord("Z001", "Nowy");
  keys({key::Esc});
  run();
  // The second preparation blanks the buffers again, so what was typed before the refusal is gone.
  // A refused update differs, as it keeps them.
  EXPECT_EQ(callsOf("US_XX").size(), 2u);
  EXPECT_TRUE(callsOf("RP_XX").empty());
  EXPECT_EQ(count(), 30u);
}

TEST_F(RegisterActionsTest, AFailedAppendKeepsWhatTheUserTyped) {
  xbase::context().memvars.assign("PRNTR", 0.5);
  dialogs.answers = {2};  // "Rezygnacja" when the lock budget is spent
  // The table is closed before the child starts and each process then opens it for itself, so the
  // lock belongs to the child alone.
  closeGoods();
  Signal locked, release;
  ChildProcess holder([&] {
    openGoods();
    if (!goods().lockFile()) return false;
    locked.post();
    release.wait();
    return true;
  });
  // Waiting for the signal makes sure the file is locked before the parent tries to append.
  ASSERT_TRUE(locked.wait());
  openGoods();
  std::vector<std::string> typed;
  beforeForm = [&] { typed.push_back(memvar("R_KOD").str()); };
  choose('d');
  typeRecord("Z001", "Nowy");  // the script then runs dry: the second form gets Esc
  run();
  // The child holds the lock until this signal, so posting must come before waiting for its end or
  // both processes would wait for ever.
  release.post();
  EXPECT_TRUE(holder.wait());
  // The first form opens on blanks and the second on the code already typed. US_XX ran only once,
  // so nothing reset the buffers after the failed append.
  EXPECT_EQ(typed, (std::vector<std::string>{"    ", "Z001"}));
  EXPECT_EQ(callsOf("US_XX").size(), 1u);
  EXPECT_EQ(count(), 30u);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_NE(dialogs.shown.front().find("niemo"), std::string::npos);
}

TEST_F(RegisterActionsTest, UpdatingWritesTheRecordUnlocksItAndRepaintsItsRow) {
  keys({key::Down});
  choose('a');
  // The hook runs after US_XX has loaded the buffers and before the fields are built, so two
  // Enters accept the new name as if it had been typed.
  beforeForm = [&] { xbase::context().memvars.assign("R_NAZWA", Value("Zmieniony")); };
  keys({key::Enter, key::Enter});
  run();
  // The field is 10 wide, so the 9 letters come back with one blank.
  EXPECT_EQ(goods().field(1).str(), "Zmieniony ");
  EXPECT_EQ(pageRow(1).substr(0, 16), "  A002 Zmieniony");
  EXPECT_TRUE(goods().lockedRecords().empty());
}

TEST_F(RegisterActionsTest, ARefusedUpdateShowsTheFormAgainWithTheSameBuffers) {
  refuseChecks = 1;
  int forms = 0;
  beforeForm = [&] {
    // Only the first form changes the name. If the refusal reloaded the record, the second form
    // would save the old name and the last check would fail.
    if (++forms == 1) xbase::context().memvars.assign("R_NAZWA", Value("Zmieniony"));
  };
  choose('a');
  // Two fields in each of two forms take four Enters.
  keys({key::Enter, key::Enter, key::Enter, key::Enter});
  run();
  EXPECT_EQ(callsOf("US_XX"), std::vector<std::string>{"US_XX A"});
  EXPECT_EQ(forms, 2);
  EXPECT_EQ(goods().field(1).str(), "Zmieniony ");
}

TEST_F(RegisterActionsTest, ARecordHeldElsewhereIsWaitedForAndReadAfterTheOtherWrite) {
  // The wait allowed here has to outlast the 600 milliseconds for which the child holds the
  // record.
  xbase::context().memvars.assign("PRNTR", 5);
  closeGoods();
  Signal locked;
  ChildProcess writer([&] {
    openGoods();
    if (!goods().lockRecord(1)) return false;
    locked.post();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    goods().goTo(1);
    goods().setField(1, Value("Dziecko"));
    goods().unlockAll();
    return true;
  });
  ASSERT_TRUE(locked.wait());
  openGoods();
  std::string seen;
  beforeForm = [&] { seen = memvar("R_NAZWA").str(); };
  choose('a');  // the countdown would take keys typed ahead; the form gets Esc
  run();
  EXPECT_TRUE(writer.wait());
  // The old name was Towar A001. Seeing the child's text proves that the buffers are filled after
  // the lock is won, so the update cannot write back stale values.
  EXPECT_EQ(seen, "Dziecko   ");
}

TEST_F(RegisterActionsTest, ARecordHeldBeyondTheBudgetIsNotChanged) {
  xbase::context().memvars.assign("PRNTR", 0.5);
  dialogs.answers = {2};
  closeGoods();
  Signal locked, release;
  ChildProcess holder([&] {
    openGoods();
    if (!goods().lockRecord(1)) return false;
    locked.post();
    release.wait();
    return true;
  });
  ASSERT_TRUE(locked.wait());
  openGoods();
  choose('a');
  run();
  release.post();
  EXPECT_TRUE(holder.wait());
  // The lock comes before US_XX, so a record that stays held never reaches the form.
  EXPECT_TRUE(callsOf("US_XX").empty());
  EXPECT_EQ(goods().field(1).str(), "Towar A001");
}

TEST_F(RegisterActionsTest, DeletingAsksAtTheRightAndClosesTheGap) {
  std::vector<std::string> menu;
  script().onMarker([&] {
    // Rows 3 to 6 are the frame's top, its two entries and its bottom. Column 65 is well to the
    // right of the page, which ends at column 40.
    for (int r = 3; r <= 6; ++r) menu.push_back(row(r).substr(65));
  });
  choose('k');
  // The question opens on Rezygnacja, the harmless entry, so deleting takes an Up before Enter.
  keys({kSnapshot, key::Up, key::Enter});
  run();
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_NE(menu[1].find("Kasowanie"), std::string::npos);
  EXPECT_NE(menu[2].find("Rezygnacja"), std::string::npos);
  EXPECT_EQ(callsOf("KAS_XX"), std::vector<std::string>{"KAS_XX K"});
  // The highlight has moved to another record, so the test goes back to record 1 by number. It is
  // marked deleted and its code is blanked.
  goods().goTo(1);
  EXPECT_TRUE(goods().deleted());
  EXPECT_EQ(goods().field(0).str(), "    ");
  EXPECT_EQ(pageRow(0).substr(2, 4), "A002");
  // With A001 gone the page runs from A002 to B001, the record that was just below it.
  EXPECT_EQ(pageRow(9).substr(2, 4), "B001");
}

TEST_F(RegisterActionsTest, RezygnacjaAndARefusedCheckDeleteNothing) {
  choose('k');
  // Enter alone takes Rezygnacja. The second run does choose the deletion, but KAS_XX refuses it;
  // both ways must leave the record unlocked.
  keys({key::Enter});
  run();
  refuseDelete = true;
  choose('k');
  keys({key::Up, key::Enter});
  run();
  goods().goTo(1);
  EXPECT_FALSE(goods().deleted());
  EXPECT_TRUE(goods().lockedRecords().empty());
}

TEST_F(RegisterActionsTest, DeletingTheOnlyRecordEmptiesThePageAndTheNextAddReusesIt) {
  // The block limits the scope to C010, which is record 30, so deleting it leaves the page empty.
  params.scopeKey = Value(xbase::compileBlock("{|| 'C010'}"));
  std::vector<double> hasRecords;
  onCall = [&](const std::string& note) {
    if (note.starts_with("ENDFUN")) hasRecords.push_back(memvar("IL_REK").num());
  };
  choose('k');
  keys({key::Up, key::Enter});
  run();
  EXPECT_EQ(hasRecords, std::vector<double>{0});
  params.scopeKey = Value();
  choose('d');
  typeRecord("Z001", "Nowy");
  keys({key::Esc});
  run();
  // The count stays at 30 because the new record takes over number 30 instead of being appended.
  EXPECT_EQ(count(), 30u);
  EXPECT_EQ(recordOf("Z001"), 30u);
}

TEST_F(RegisterActionsTest, WithRecalFalseAnAddAppendsEvenWhenADeletedRecordWaits) {
  choose('k');
  keys({key::Up, key::Enter});
  run();
  params.reuseDeleted = Value(false);
  choose('d');
  typeRecord("Z001", "Nowy");
  keys({key::Esc});
  run();
  // Record 1 is deleted and free, yet the new record becomes number 31.
  EXPECT_EQ(count(), 31u);
  EXPECT_EQ(recordOf("Z001"), 31u);
}

TEST_F(RegisterActionsTest, ARegisterOpenedFromAHookGivesTheOuterOneItsStateBack) {
  struct Seen {
    Value row, action, suffix, context;
  };
  std::vector<Seen> seen;
  const auto capture = [&] {
    seen.push_back({memvar("PR"), memvar("F"), memvar("NT"), registerSession().cargo});
  };
  bool nested = false;
  onCall = [&](const std::string& note) {
    // The flag lets only the first GRUPXX open a register. The state is captured just before and
    // just after the inner run.
    if (note != "GRUPXX" || nested) return;
    nested = true;
    capture();
    RegisterCall inner = params;
    inner.scopeKey = Value("'B'");
    runRegister(console(), inner);
    capture();
  };
  keys({key::Down, key::Down});
  choose('g');
  // These keys go to the inner register. Its Down moves PR to 1, so the 2 seen afterwards must
  // have been put back for the outer one.
  keys({key::Down, key::Esc});
  run();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].row.num(), 2);
  EXPECT_EQ(seen[1].action.str(), "G");
  EXPECT_EQ(seen[1].suffix.str(), "XX");
  EXPECT_TRUE(seen[1].context.sameAs(seen[0].context));
  // STARTEWID gives each register a different text, so equal contexts mean a real restore; this
  // check rules out two nils comparing equal.
  EXPECT_TRUE(seen[0].context.isText());
}

TEST_F(RegisterActionsTest, TheChangeRegisterRecordsEveryWrite) {
  xbase::context().memvars.declarePublic("DIRINST", Value(dir.path() + "/"));
  // The change table is created in the DIRINST directory before the register is initialised on it.
  ASSERT_TRUE(changes::createChangeTable());
  ASSERT_TRUE(changes::changeRegister().initialise());
  beforeForm = [&] { xbase::context().memvars.assign("R_NAZWA", Value("Zmieniony")); };
  choose('a');
  keys({key::Enter, key::Enter});
  run();
  // Without this the form for adding would also start with the name Zmieniony.
  beforeForm = nullptr;
  choose('d');
  typeRecord("Z001", "Nowy");
  keys({key::Esc});
  run();
  // The add left Z001 current; the deletion is meant for record 1.
  goods().first();
  choose('k');
  keys({key::Up, key::Enter});
  run();
  std::vector<std::string> fields;
  {
    // A separate area keeps the goods table open and in its place while the change table is read.
    const table::AreaSelection in(areas(), 300);
    ASSERT_TRUE(areas().use({dir.file("REJZMIA.dbf"), "READ", false, true}));
    table::Table& rows = *areas().currentTable();
    for (rows.first(); !rows.eof(); rows.skip()) {
      const std::string field = rows.field(7).str();
      // Cuts the padding of the fixed-width field. For an all-blank field npos + 1 wraps to 0 and
      // gives an empty text.
      fields.push_back(field.substr(0, field.find_last_not_of(' ') + 1) + " " +
                       std::to_string(static_cast<int>(rows.field(11).num())));
    }
    areas().close(300);
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"NAZWA 1", "DOPISANO 31", "SKASOWANO 1"}));
}

TEST_F(RegisterActionsTest, AMissingHookIsAnErrorForTheSessionsHandler) {
  // SP_ is left out on purpose: the other hooks carry the add as far as its check, and SP_ZZ is
  // the first one missing.
  for (const char* name : {"DS_", "US_", "GT_", "STR_", "NAG"})
    hooks.add(std::string(name) + "ZZ", xbase::functions().find(std::string(name) + "XX")->function);
  std::vector<xbase::Error> handled;
  xbase::context().setErrorHandler([&](xbase::Error& e) {
    handled.push_back(e);
    return xbase::ErrorAnswer{};
  });
  params.suffix = "ZZ";
  choose('d');
  typeRecord("Z001", "Nowy");
  EXPECT_THROW(run(), xbase::RuntimeError);
  // The handler refers to the local vector, so it must go before the test returns.
  xbase::context().setErrorHandler(nullptr);
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0].genCode, xbase::GenCode::NoFunc);
  EXPECT_EQ(handled[0].operation, "SP_ZZ");
  // The check runs before the append, so the error leaves the table as it was.
  EXPECT_EQ(count(), 30u);
}

}  // namespace
}  // namespace gm::screen
