// The close of the opening balance: the month typed is checked, shown back
// with its four-digit year, saved to the card parameters' file and made
// the session's month; outside mode "BO", without rights or on a refusal
// nothing changes.
#include <gtest/gtest.h>

#include "library/session/session_user.h"
#include "platform/native/mem_file_io.h"
#include "support/data_set_builder.h"
#include "warehouse/periods/opening/opening_close.h"

namespace gm::opening {
namespace {

// Ignores the text it is passed and hands out the same month on each call, so one object can serve
// two closes in a row.
class TypedMonth : public OpeningPrompts {
 public:
  explicit TypedMonth(std::optional<std::string> month) : month_(std::move(month)) {}
  std::optional<std::string> firstMonth(std::string_view) override { return month_; }

 private:
  std::optional<std::string> month_;
};

class OpeningCloseTest : public ::testing::Test {
 protected:
  // Session and disk both start at "2400", a month openingMonthProblem refuses when typed, so no
  // accepted entry can be mistaken for the starting state.
  OpeningCloseTest() {
    set.parameter("MKCMC", xbase::Value("2400"));
    session::UserSession& user = session::UserSession::current();
    user.moduleNumber = 5;
    user.user.number = " 1";
    user.user.levels = std::string(25, '2');
    // Saved only after MKCMC is set, because the file takes its values from the session's
    // variables.
    native::saveMemFile(set.file("kcmem"), {"MKC*"});  // a data set in its opening balance
  }
  // Gives an empty string when the file cannot be read or holds no MKCMC, so a failed save shows
  // up as a failed comparison.
  std::string monthOnDisk() {
    const auto saved = native::readMemFile(set.file("kcmem.mem"));
    if (saved)
      for (const auto& v : *saved)
        if (v.name == "MKCMC") return std::string(v.value.strOr(""));
    return {};
  }
  std::string monthInSession() { return std::string(set.context().memvars.find("MKCMC")->strOr("")); }

  testing::DataSetBuilder set;
};

TEST_F(OpeningCloseTest, TheMonthTypedBecomesTheWarehouseMonthOnDiskAndInTheSession) {
  TypedMonth typed("2405");
  // The close asks twice; the second question carries the four-digit year, hence shown.at(1)
  // below.
  set.dialogs().answers = {1, 1};
  EXPECT_EQ(closeOpeningBalance(typed), OpeningCloseOutcome::Closed);
  EXPECT_EQ(monthInSession(), "2405");
  EXPECT_EQ(monthOnDisk(), "2405");
  EXPECT_NE(set.dialogs().shown.at(1).find("05.2024"), std::string::npos) << "the year shown in four digits";

  // Without the clear, shown.at(0) would still be the first close's question.
  set.dialogs().shown.clear();
  EXPECT_EQ(closeOpeningBalance(typed), OpeningCloseOutcome::InOperation);
  EXPECT_EQ(set.dialogs().shown.at(0),
            catalogue::polish("W trakcie eksploatacji nie można wykonać funkcji ZAKOŃCZENIE B.O."));
}

TEST_F(OpeningCloseTest, NothingChangesWithoutRightsOrConfirmation) {
  TypedMonth typed("2405");
  // The first question is accepted and the second refused, so the close stops at its last step
  // before saving.
  set.dialogs().answers = {1, 2};
  EXPECT_EQ(closeOpeningBalance(typed), OpeningCloseOutcome::Cancelled) << "the four-digit year refused";
  session::UserSession::current().user.levels = std::string(25, '3');
  EXPECT_EQ(closeOpeningBalance(typed), OpeningCloseOutcome::NoRights);
  // Checked after both attempts, in memory and on disk, since a close changes the two together.
  EXPECT_EQ(monthInSession(), "2400");
  EXPECT_EQ(monthOnDisk(), "2400");
}

TEST_F(OpeningCloseTest, AMonthClosedMeanwhileByAnotherWorkstationIsNotOverwritten) {
  TypedMonth typed("2405");
  set.dialogs().answers = {1, 1};
  // Another workstation closed its opening balance into March.
  xbase::Value* month = set.context().memvars.find("MKCMC");
  *month = xbase::Value("2403");
  // The file is written while the session briefly holds "2403". With "2400" put back afterwards,
  // only the disk knows of the other close, so the refusal below must come from rereading the
  // file.
  native::saveMemFile(set.file("kcmem"), {"MKC*"});
  *month = xbase::Value("2400");
  EXPECT_EQ(closeOpeningBalance(typed), OpeningCloseOutcome::InOperation);
  EXPECT_EQ(monthOnDisk(), "2403");
}

struct MonthCase {
  const char* typed;
  // An accepted month gives no problem text, which value_or turns into "".
  const char* refusal;  // "" when accepted
};

TEST(OpeningMonthTest, AllFourDigitsAndAMonthFrom1To12) {
  // "2413" and "2400" fail on months 13 and 0, while the blank in "24 5" is caught as an unfilled
  // position.
  for (const MonthCase& c : {MonthCase{"2405", ""}, MonthCase{"9901", ""}, MonthCase{"2413", "Błędny m-c!"},
                             MonthCase{"2400", "Błędny m-c!"}, MonthCase{"24 5", "Proszę wypełnić wszystkie znaki!"},
                             MonthCase{"", "Proszę wypełnić wszystkie znaki!"}})
    EXPECT_EQ(openingMonthProblem(c.typed).value_or(""), catalogue::polish(c.refusal)) << c.typed;
  EXPECT_EQ(fullYear(99), 1999);
  EXPECT_EQ(fullYear(24), 2024);
}

}  // namespace
}  // namespace gm::opening
