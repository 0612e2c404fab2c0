// The year close: the year sums rolled, the copies kept, the counters
// reset only after every answer, the refusals.
#include <gtest/gtest.h>

#include "warehouse/periods/close/close_fixture.h"
#include "platform/native/file_names.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/periods/close/year_close.h"

namespace gm::periods {
namespace {

// Answers the counter questions from its fields. An empty length or number stands for a question
// given up, and the proposal is kept so that a test can compare it.
class AnsweredPrompts final : public CounterPrompts {
 public:
  std::optional<int> length;
  std::optional<std::string> number;
  std::string proposed;
  std::optional<int> numberLength(int) override { return length; }
  std::optional<std::string> firstNumber(std::string_view proposal) override {
    proposed = proposal;
    return number;
  }
};

class YearCloseTest : public CloseTest {
 protected:
  // The cards carry no turnover of the month, only an opening of 12, and the month is 2413, the
  // one a year close starts from.
  YearCloseTest() : CloseTest(false) {
    set.parameter("MKCMC", xbase::Value("2413"));
    set.counter("M  1PZ+", "24/0000042");
  }
  // Runs ZAMROK: TAK, TAK, no card deletion, then `counters` (1 "Tak").
  void closeYearAnswering(int counters, AnsweredPrompts& prompts) {
    set.dialogs().answers = {1, 1, 2, counters};
    closeYear(prompts);
  }
  std::vector<std::string> counters() {
    std::vector<std::string> all;
    for (const auto& c : set.records<documents::NumberCounter>(documents::kCountersTable)) {
      all.push_back(c.key() + c.number);
    }
    return all;
  }
};

TEST_F(YearCloseTest, RollsTheYearAndKeepsCopiesOfTheCards) {
  approved(key("PZ", "+", "PZ/1"), {posted("A1", 2, 10, "2501"), posted("B1", 1, 1, "2502")});
  AnsweredPrompts prompts;
  closeYearAnswering(2, prompts);
  // The opening comes from the year sums, 1 + 20 - 11 = 10 pieces worth 10 + 200 - 110 = 100, and
  // replaces the month's 12. The 2501 receipt of A1 counts in both month and year; the 2502
  // receipt of B1 only marks later turnover.
  const std::string expected =
      "KC A1    10/2/0 10/2/0\n"
      "KC B1    10/0/0 10/0/0\n"
      "KM A1    10/100/2/20/0 2/20/0 [ ]\n"
      "KM B1    10/100/0/0/0 0/0/0 [T]\n";
  EXPECT_EQ(snapshot().substr(0, expected.size()), expected);
  EXPECT_EQ(set.context().memvars.find("MKCMC")->strOr(""), "2501");
  // The folder is named after the closed year, 2024, not after the year just opened.
  for (const char* copy : {"kc.dbf", "km.dbf", "kmp.dbf"}) {
    EXPECT_TRUE(native::fileExists(set.file(std::string("pamietaj/2024/") + copy))) << copy;
  }
  EXPECT_TRUE(shown("WYKONANO ZAMKNIĘCIE ROKU "));
}

TEST_F(YearCloseTest, ResetsTheCountersOnlyWithEveryAnswer) {
  std::vector<std::string> reset;
  // A reset leaves a counter for each of these kinds and signs, though only the one for PZ existed
  // before. The order matters, as the lists are compared element by element.
  for (const auto& [kind, sign] : std::vector<std::pair<const char*, const char*>>{
           {"PZ", "+"}, {"PW", "+"}, {"ZW", "+"}, {"WZ", "-"}, {"RW", "-"}, {"WD", "-"},
           {"MM", "+"}, {"MM", " "}, {"IN", "+"}, {"IN", "-"}, {"IW", "+"}, {"IW", "-"}}) {
    reset.push_back(std::string("M  1") + kind + sign + "N25/0000000");
  }
  const std::vector<std::string> kept{"M  1PZ+N24/0000042"};
  const struct {
    int answer;
    std::optional<int> length;
    std::optional<std::string> number;
    std::vector<std::string> counters;
  } cases[] = {
      {2, 10, "25/0000000", kept},
      {1, std::nullopt, std::nullopt, kept},
      {1, 10, std::nullopt, kept},
      {1, 10, "25/0000000", reset},
  };
  // The counters are not put back between cases, so the one case that resets them has to come
  // last.
  for (const auto& c : cases) {
    // Each case closes the year 2413 afresh.
    set.parameter("MKCMC", xbase::Value("2413"));
    AnsweredPrompts prompts;
    prompts.length = c.length;
    prompts.number = c.number;
    closeYearAnswering(c.answer, prompts);
    EXPECT_EQ(counters(), c.counters) << c.answer << " " << c.length.value_or(0);
    // The number is proposed once the length is known, even if it is then given up. Length 10
    // gives "25/" and seven zeros.
    if (c.answer == 1 && c.length) {
      EXPECT_EQ(prompts.proposed, "25/0000000");
    }
  }
  EXPECT_TRUE(shown("Nie wyzerowano zbiór numerów dokumentów!;System będzie podpowiadać nr dokumentów wg numeracji "
                    "dotychczasowej"));
}

TEST_F(YearCloseTest, AFailedCopyOfTheCardsLeavesTheYearOpenAndNothingChanged) {
  // A card without stock or turnover, which the third answer below allows the close to delete. It
  // must still be there after a failure, so deleting cannot come before the copies are made.
  cards::StockCard empty;
  empty.warehouse = "  1";
  empty.index = "Z1";
  set.stockCard(empty);
  const std::string before = snapshot();
  const std::vector<std::string> countersBefore = counters();
  // Fails the renames first in the year's folder, then those of the ".$zm" copies, so both sets of
  // copies are covered.
  for (const char* failing : {"pamietaj", ".$zm"}) {
    testing::FaultSeam seam;
    seam.failCall(native::IoCall::Rename, 1, EIO, failing, true);
    AnsweredPrompts prompts;
    prompts.length = 10;
    prompts.number = "25/0000000";
    set.dialogs().answers = {1, 1, 1, 1};  // the empty cards deleted, the counters reset
    {
      native::ScopedIoSeam installed(seam);
      closeYear(prompts);
    }
    EXPECT_EQ(snapshot(), before) << failing;
    EXPECT_EQ(counters(), countersBefore) << failing;
    // No roll has begun, so no journal may remain to announce a close that needs finishing.
    EXPECT_FALSE(native::fileExists(set.file("zamkn.jrn"))) << failing;
  }
}

// A year close killed while it copies the cards into the year's folder:
// the close that finishes it leaves the folder with the copies and without
// the temporary of the killed copy.
TEST_F(YearCloseTest, TheYearFolderKeepsNoTemporaryOfAKilledCopy) {
  // The close runs in a child process because the kill ends the whole process; the test lives on
  // to look at the files left behind.
  testing::ChildProcess killed([&] {
    testing::FaultSeam killer;
    native::ScopedIoSeam installed(killer);
    killer.killAfter(native::IoCall::Write, "pamietaj");
    AnsweredPrompts prompts;
    closeYearAnswering(2, prompts);
    return true;
  });
  killed.wait();
  // The exit code proves that the kill struck; a close that ran to its end would have returned
  // normally.
  ASSERT_EQ(killed.exitCode(), -SIGKILL);
  // One temporary has to be there now, or finding none after the next close would prove nothing.
  EXPECT_EQ(copyTemporaries("pamietaj/2024"), 1);
  AnsweredPrompts prompts;
  closeYearAnswering(2, prompts);
  EXPECT_EQ(set.context().memvars.find("MKCMC")->strOr(""), "2501");
  EXPECT_EQ(copyTemporaries("pamietaj/2024"), 0);
  EXPECT_EQ(copyTemporaries(), 0);
  for (const char* copy : {"kc.dbf", "km.dbf"}) {
    EXPECT_TRUE(native::fileExists(set.file(std::string("pamietaj/2024/") + copy))) << copy;
  }
}

TEST_F(YearCloseTest, RefusesAWorkingDocumentOfTheClosingYear) {
  DocumentHeader working;
  working.key = key("PZ", "+", "W/1");
  // The position has no posted month yet, so the December 2024 date is what ties the document to
  // the closing year.
  working.date = xbase::Date::fromYmd(2024, 12, 30);
  set.document(DocumentSet::Working, working, {posted("A1", 1, 1, "")});
  AnsweredPrompts prompts;
  closeYearAnswering(2, prompts);
  EXPECT_TRUE(shown("Ilość niezatwierdzonych dokumentów  z roku zamykanego:     1;Ilość niezatwierdzonych pozycji"
                    "     z roku zamykanego:     1;Nie można zamknąć roku!!!"));
  // The refusal comes before anything is rolled, so the month stays at 2413.
  EXPECT_EQ(set.context().memvars.find("MKCMC")->strOr(""), "2413");
}

}  // namespace
}  // namespace gm::periods
