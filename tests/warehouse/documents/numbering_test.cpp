// Numbering on real tables: the first number of a counter, numbers used by
// headers of either set skipped, numbers without digits and a damaged
// index refused, a counter locked by another process, the overflow dialog
// (asked with the table let go, and started over when another user moved
// the counter meanwhile), giving back and moving the counter re-tested
// under the lock, the transfer counters, and two processes drawing at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <fstream>
#include <set>

#include "library/catalogue/catalogue_table.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "support/child_process.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/number_text.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/numbering_prompts.h"

namespace gm::documents {
namespace {

using testing::DataSetBuilder;
using xbase::Date;

// The warehouse is padded to three characters, so that the key's text is "M  1PZ+", the form in
// which the tests below seed the counter.
const CounterKey kReceipts{"M", "  1", "PZ", '+'};

// Taken from the clock, because a new counter starts with the current year's two digits and a
// fixed number would hold for one year only.
std::string thisYear() { return firstNumber(xbase::today().year()); }

class NumberingTest : public ::testing::Test {
 protected:
  // Small values, so that a draw against a lock that stays gives up soon. Tests in which a lock
  // has to be waited out raise PRNTR to 10 or PRNTF to 30.
  NumberingTest() { set.parameter("PRNTF", xbase::Value(0.5)).parameter("PRNTR", xbase::Value(0.5)); }

  // Read from the table at each call, so that what a child process wrote is seen too.
  std::vector<NumberCounter> counters() { return set.records<NumberCounter>(kCountersTable); }
  // Looks at the first record only, so a test with several counters reads counters() itself. With
  // no record at(0) throws.
  std::string counterNumber() { return counters().at(0).number; }

  void header(DocumentSet where, const char* kind, const char* sign, const char* number) {
    DocumentHeader h;
    h.key = {"M", "  1", kind, sign, number, "", ""};
    h.date = Date::fromYmd(2024, 3, 5);
    set.document(where, h);
  }

  DataSetBuilder set;
};

// No counter is seeded: the first draw has to add the record and the second has to step it.
TEST_F(NumberingTest, TheFirstNumberOfACounter) {
  EXPECT_EQ(drawNumber(kReceipts), thisYear());
  const auto all = counters();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].key(), "M  1PZ+N");
  EXPECT_EQ(all[0].number, thisYear());
  EXPECT_EQ(drawNumber(kReceipts), stepNumber(thisYear(), 1).number);

  // "2312" stands for December 2023, so the new IW counter starts with 23 whatever the clock says.
  set.parameter("MKCMC", xbase::Value("2312"));
  EXPECT_EQ(drawNumber({"M", "  1", "IW", '-'}), "23/0000001") << "stocktaking differences take the month's year";
}

// The counter stands at 4. Number 5 is used by a working header and 6 by an approved one, so the
// draw goes on to 7 and stores 7, not the 5 it tried first.
TEST_F(NumberingTest, NumbersUsedByEitherSetAreSkipped) {
  set.counter("M  1PZ+", "24/0000004");
  header(DocumentSet::Working, "PZ", "+", "24/0000005");
  header(DocumentSet::Approved, "PZ", "+", "24/0000006");
  EXPECT_EQ(drawNumber(kReceipts), "24/0000007");
  EXPECT_EQ(counterNumber(), "24/0000007");
  // The header with number 5 is in the working set, yet the number is taken for the approved set
  // as well.
  EXPECT_FALSE(numberFree(kReceipts, "24/0000005", DocumentSet::Approved));
  EXPECT_TRUE(numberFree(kReceipts, "24/0000008", DocumentSet::Working));
}

TEST_F(NumberingTest, TransferCountersAndLookups) {
  const CounterKey oneSidedReceipt{"M", "  1", "MM", counterSign(DocumentKind::MM, '+')};
  // A two-sided transfer has a blank sign in its counter, and so has the issuing side: counterSign
  // gives a blank for '-' too. Headers carry a real sign, so looking up a number under the blank
  // sign has to find them as well.
  const CounterKey twoSided{"M", "  1", "MM", counterSign(DocumentKind::MM, ' ')};
  EXPECT_EQ(oneSidedReceipt.text(), "M  1MM+");
  EXPECT_EQ(twoSided.text(), "M  1MM ");
  EXPECT_EQ(counterSign(DocumentKind::MM, '-'), ' ');
  header(DocumentSet::Approved, "MM", "-", "24/0000003");
  EXPECT_FALSE(numberFree(twoSided, "24/0000003", DocumentSet::Working)) << "the issuing side is approved as \"-\"";
  // The same number is free here, because one-sided receipts count on their own under '+'.
  EXPECT_TRUE(numberFree(oneSidedReceipt, "24/0000003", DocumentSet::Working));
  header(DocumentSet::Approved, "PC", "+", "24/0000002");
  EXPECT_FALSE(numberFree({"M", "  1", "PC", ' '}, "24/0000002", DocumentSet::Working));
  header(DocumentSet::Approved, "IW", "-", "24/0000009");
  EXPECT_FALSE(numberFree({"M", "  1", "IW", '-'}, "24/0000009", DocumentSet::Working));
}

// "ABC" has no digits to step, so the draw ends with a message and no number, and the counter
// keeps its text, padded to ten characters.
TEST_F(NumberingTest, ANumberWithoutDigitsIsNotDrawn) {
  set.counter("M  1PZ+", "ABC");
  EXPECT_EQ(drawNumber(kReceipts), kNoNumber);
  ASSERT_EQ(set.dialogs().shown.size(), 1u);
  EXPECT_EQ(set.dialogs().shown[0].rfind(codepage::pl852("Zła struktura numeru: ABC"), 0), 0u);
  EXPECT_EQ(counterNumber(), "ABC       ");
}

TEST_F(NumberingTest, ADamagedIndexIsReported) {
  set.counter("M  1PZ+", "24/0000001");
  {
    // The key field changed behind the index's back.
    table::WorkAreas& areas = set.context().extension<table::WorkAreas>();
    table::AreaSelection in(areas, 200);
    ASSERT_TRUE(areas.use({set.file("DOKNR.DBF"), "RAW", true, false}));
    areas.requireCurrent().goTo(1);
    // The index still leads from "M  1PZ+" to this record, whose own fields now say warehouse 2.
    // The draw has to notice the disagreement instead of stepping another warehouse's counter.
    areas.requireCurrent().setField(areas.requireCurrent().layout().find("MAGAZYN"), xbase::Value("  2"));
    areas.close(200);
  }
  EXPECT_EQ(drawNumber(kReceipts), kNoNumber);
  ASSERT_EQ(set.dialogs().shown.size(), 1u);
  EXPECT_EQ(set.dialogs().shown[0], codepage::pl852("Błąd w numeracji. Przeindeksuj zbiory!"));
}

TEST_F(NumberingTest, ACounterTableLockedElsewhereGivesUpAndRestoresTheArea) {
  set.counter("M  1PZ+", "24/0000001");
  // "locked" tells the test that the child has the lock, and "done" tells the child that it may
  // let go.
  testing::Signal locked, done;
  testing::ChildProcess holder([&] {
    catalogue::TableUse counters(kCountersTable, "");
    if (!counters || !counters->lockFile()) return false;
    locked.post();
    done.wait();
    return true;
  });
  ASSERT_TRUE(locked.wait());
  catalogue::TableUse headers(tablesOf(DocumentSet::Working).headers, "");
  ASSERT_TRUE(headers);
  table::WorkAreas& areas = set.context().extension<table::WorkAreas>();
  // Makes the headers' area current, so that the check after the draw can show it was selected
  // again although the draw failed.
  areas.select(headers->area());
  EXPECT_EQ(drawNumber(kReceipts), kNoNumber);
  EXPECT_EQ(areas.current(), headers->area());
  // Must come before holder.wait(): the child ends only after this signal, and waiting for it
  // first would never return.
  done.post();
  EXPECT_TRUE(holder.wait());
  EXPECT_EQ(counterNumber(), "24/0000001");
}

TEST_F(NumberingTest, OverflowIsAskedAbout) {
  set.counter("M  1PZ+", "24/9999999");
  // Answers count from 1 in the order of the buttons: 1 "Rezygnacja", 2 "Modyfikacja", 3
  // "Akceptacja".
  set.dialogs().answers = {3};
  EXPECT_EQ(drawNumber(kReceipts), "2400000001");
  EXPECT_EQ(set.dialogs().shown[0],
            codepage::pl852("UWAGA! Przepełnienie numeracji: 24/9999999;Proponuję nowy numer: 2400000001"));
  EXPECT_EQ(set.dialogs().offered[0],
            (std::vector<std::string>{"Rezygnacja", "Modyfikacja", "Akceptacja"}));

  // Stands in for the box on the screen: it keeps the proposal it was given and returns a fixed
  // number, which the draw then pads to ten characters.
  struct Typed final : NumberingPrompts {
    std::optional<std::string> startingNumber(std::string_view proposal) override {
      seen = std::string(proposal);
      return std::string("B-001");
    }
    std::string seen;
  } typed;
  setNumberingPrompts(&typed);
  // Ten nines fill the whole width, so the proposal starts with a letter instead of gaining a
  // digit.
  set.counter("M  1WZ-", "9999999999");
  set.dialogs().answers = {2};
  EXPECT_EQ(drawNumber({"M", "  1", "WZ", '-'}), paddedNumber("B-001"));
  EXPECT_EQ(typed.seen, "A000000001");
  // "typed" is local to this test, so the pointer to it has to be withdrawn before the test ends.
  setNumberingPrompts(nullptr);

  set.counter("M  1RW-", "99");
  set.dialogs().answers = {1};
  EXPECT_EQ(drawNumber({"M", "  1", "RW", '-'}), kNoNumber) << "refused: the structure message";
}

// Answers the overflow question only after another process has taken the
// counters table - which it can, since the table is let go during the
// question - and moved the counter.
struct ConcurrentAnswer final : testing::ScriptedDialogs {
  explicit ConcurrentAnswer(std::string file) : counters(std::move(file)) {}
  int alert(std::string_view text, const std::vector<std::string>& options) override {
    // The base class records the question and picks the scripted answer first, so "shown" already
    // counts this question in the test below.
    const int answer = ScriptedDialogs::alert(text, options);
    // Only the first question sets off the other process; a later one would move the counter a
    // second time.
    if (shown.size() > 1) return answer;
    testing::ChildProcess other([this] {
      // A session of its own, so that its lock is not this process's.
      xbase::Context session;
      xbase::ContextScope current(session);
      table::WorkAreas& areas = session.extension<table::WorkAreas>();
      if (!areas.use({counters, "NR", false, false})) return false;
      table::Table& table = areas.requireCurrent();
      // The lock is the point of the check: if the draw still held the table during its question,
      // the child could fail here and otherDrew would stay false.
      if (!table.lockFile()) return false;
      table.goTo(1);
      table.setField(table.layout().find("NUMER"), xbase::Value("25/0000001"));
      table.unlockAll();
      return true;
    });
    // Waits for the child before answering, so the counter has already moved when the draw goes
    // on.
    otherDrew = other.wait();
    return answer;
  }
  std::string counters;
  bool otherDrew = false;
};

// The draw overflows at 24/9999999 and the user accepts 2400000001, but meanwhile the counter has
// become 25/0000001. The accepted proposal is dropped and the new value stepped, which gives
// 25/0000002.
TEST_F(NumberingTest, TheTableIsNotHeldAcrossTheQuestion) {
  set.counter("M  1PZ+", "24/9999999");
  ConcurrentAnswer dialogs(set.file("DOKNR.DBF"));
  dialogs.answers = {3};
  set.context().setDialogPort(&dialogs);
  EXPECT_EQ(drawNumber(kReceipts), "25/0000002") << "started over from the moved counter";
  // "dialogs" is destroyed before the data set, so the context gets its own port back first.
  set.context().setDialogPort(&set.dialogs());
  EXPECT_TRUE(dialogs.otherDrew);
  EXPECT_EQ(counterNumber(), "25/0000002");
}

TEST_F(NumberingTest, GivingBackAndMovingTheCounter) {
  set.counter("M  1PZ+", "24/0000008");
  // Only the last number drawn can be given back: with the counter at 8, returning 7 changes
  // nothing, while returning 8 steps it down to 7.
  giveNumberBack(kReceipts, "24/0000007");
  EXPECT_EQ(counterNumber(), "24/0000008") << "not the last number: kept";
  giveNumberBack(kReceipts, "24/0000008");
  EXPECT_EQ(counterNumber(), "24/0000007");

  // The second argument is the number the caller believes to be current. It matches here, so the
  // counter moves to 100; 50 and the empty text below do not match and leave it there.
  moveCounter(kReceipts, "24/0000007", "24/0000100");
  EXPECT_EQ(counterNumber(), "24/0000100");
  moveCounter(kReceipts, "24/0000050", "24/0000060");
  EXPECT_EQ(counterNumber(), "24/0000100") << "another user drew later numbers";
  moveCounter(kReceipts, "", "24/0000001");
  EXPECT_EQ(counterNumber(), "24/0000100");

  // Warehouse 2 has no counter yet, so one is added with the new number and there is no old number
  // to compare.
  moveCounter({"M", "  2", "PZ", '+'}, "24/0000001", "24/0000042");
  const auto all = counters();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].key(), "M  2PZ+N");
  EXPECT_EQ(all[1].number, "24/0000042");
}

// Another workstation holds the counter while this one tests it, then draws
// the next number and lets go: the test made again under the lock sees it.
TEST_F(NumberingTest, GivingBackAndMovingAreTestedAgainUnderTheLock) {
  set.counter("M  1PZ+", "24/0000007");
  // Has to outlast the 300 milliseconds for which the child keeps the record locked.
  set.parameter("PRNTR", xbase::Value(10.0));
  // Makes the body of the child: lock record 1, report it, wait, write number 8 and let go. The
  // signal is captured by reference, so it must live until the child has been waited for.
  auto drawElsewhere = [&](testing::Signal& holding) {
    return [&holding] {
      catalogue::TableUse counters(kCountersTable, "");
      if (!counters || !counters->lockRecord(1)) return false;
      holding.post();
      // Leaves the parent time to make its first test while the counter still reads 7.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      counters->goTo(1);
      counters->setField(counters->layout().find("NUMER"), xbase::Value("24/0000008"));
      counters->unlockAll();
      return true;
    };
  };
  {
    testing::Signal holding;
    testing::ChildProcess other(drawElsewhere(holding));
    ASSERT_TRUE(holding.wait());
    // The counter reads 7 at first, which would allow a step down to 6. By the time the lock is
    // granted it reads 8, so 7 is no longer the last number.
    giveNumberBack(kReceipts, "24/0000007");
    EXPECT_TRUE(other.wait());
  }
  EXPECT_EQ(counterNumber(), "24/0000008") << "the number drawn meanwhile is not undone";
  // Brings the counter from 8 back to 7, so that the second round starts like the first.
  giveNumberBack(kReceipts, "24/0000008");
  ASSERT_EQ(counterNumber(), "24/0000007");
  {
    testing::Signal holding;
    testing::ChildProcess other(drawElsewhere(holding));
    ASSERT_TRUE(holding.wait());
    moveCounter(kReceipts, "24/0000007", "24/0000005");
    EXPECT_TRUE(other.wait());
  }
  EXPECT_EQ(counterNumber(), "24/0000008");
}

TEST_F(NumberingTest, TheFunctionsByNameUseTheSessionsCounter) {
  set.counter("M  1WZ-", "24/0000001");
  for (const auto& [name, value] : {std::pair{"R_WYR", "M"}, {"R_MAGAZYN", "  1"}, {"TYP_DOK", "WZ"}, {"R_PRZYROZ", "-"}})
    set.parameter(name, xbase::Value(value));
  const xbase::FunctionTable& functions = xbase::functions();
  // Without an argument the key is put together from the four variables set above and left in
  // R_SEEK; the next call passes the same key itself.
  EXPECT_EQ(functions.call("NOWY_NR", xbase::ValueList{}).str(), "24/0000002");
  EXPECT_EQ(set.context().memvars.find("R_SEEK")->str(), "M  1WZ-");
  EXPECT_EQ(functions.call("NOWY_NR", xbase::ValueList{xbase::Value("M  1WZ-")}).str(), "24/0000003");
  // No key is passed here: the number goes back to the session's counter, from 3 to 2.
  functions.call("ZWR_NR", xbase::ValueList{xbase::Value("24/0000003")});
  EXPECT_EQ(counterNumber(), "24/0000002");
  EXPECT_FALSE(functions.call("F_NRDOK1", xbase::ValueList{xbase::Value("A-12")}).logical());
  EXPECT_EQ(functions.call("NAST_NUM", xbase::ValueList{xbase::Value("A  5"), xbase::Value(1)}).str(), "A006");
}

TEST_F(NumberingTest, TwoProcessesNeverDrawOneNumber) {
  constexpr int kDraws = 25;
  set.parameter("PRNTF", xbase::Value(30.0));
  auto drawer = [&](const std::string& file) {
    // The file name is captured by value because the lambda outlives the call that made it.
    // Children share no memory with the test, so each one reports its numbers through a file of
    // its own and a failed draw through its result.
    return [file, this] {
      std::ofstream out(file);
      for (int i = 0; i < kDraws; ++i) {
        const std::string number = drawNumber(kReceipts);
        if (number == kNoNumber) return false;
        out << number << "\n";
      }
      return true;
    };
  };
  testing::ChildProcess first(drawer(set.file("first.txt")));
  testing::ChildProcess second(drawer(set.file("second.txt")));
  ASSERT_TRUE(first.wait());
  ASSERT_TRUE(second.wait());
  std::set<std::string> drawn;
  for (const char* file : {"first.txt", "second.txt"}) {
    std::ifstream in(set.file(file));
    // insert reports false for a number already in the set, so a number drawn twice, by one
    // process or by both, fails here.
    for (std::string line; std::getline(in, line);) EXPECT_TRUE(drawn.insert(line).second) << line << " twice";
  }
  EXPECT_EQ(drawn.size(), 2u * kDraws);
  // The numbers have equal width, so their order as text is their numeric order and the last in
  // the set is the highest. The counter must have stopped there.
  EXPECT_EQ(counterNumber(), *drawn.rbegin());
}

}  // namespace
}  // namespace gm::documents
