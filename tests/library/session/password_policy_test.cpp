/*
 * Checks the password rules against a policy set directly in the current context's state.
 * checkNewPassword tests a candidate's form and its recent use, recordPassword adds a dated entry
 * to the history table, and passwordStillValid measures the age of that entry. The date is passed
 * in, so the tests move the day instead of waiting, and the reason for a refusal is read from the
 * last message shown.
 */
#include "library/session/password_policy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/system_tables.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "support/temp_dir.h"

namespace gm::session {
namespace {

// Records each message and answers with the first button, so no dialog waits for input.
class Messages : public xbase::DialogPort {
 public:
  int alert(std::string_view text, const std::vector<std::string>&) override {
    shown.emplace_back(text);
    return 1;
  }
  std::vector<std::string> shown;
};

class PasswordPolicyTest : public ::testing::Test {
 protected:
  PasswordPolicyTest() {
    context_.setDialogPort(&messages_);
    app::registerProgramFunctions();
    catalogue::catalogueState().pathRoot = root_.path();
    // The history table is created in this directory, so it must exist before a password is
    // recorded.
    std::filesystem::create_directories(root_.file("QD/INSTAL"));
  }
  PasswordPolicy& policy() { return PasswordPolicyState::current().policy; }
  bool historyExists() const { return std::filesystem::exists(root_.file("QD/INSTAL/UZPSSWD.DBF")); }
  std::string lastMessage() const { return messages_.shown.empty() ? std::string() : messages_.shown.back(); }

  testing::TempDir root_;
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  Messages messages_;
  const xbase::Date today_ = xbase::Date::fromYmd(2024, 11, 20);
};

TEST_F(PasswordPolicyTest, NewPasswordChecksInOrderWithoutHistoryWhenNotNeeded) {
  // At least six characters, digits and capitals required, no validity limit and no reuse period.
  policy() = {0, 6, true, true, 0};
  const struct {
    const char* password;
    const char* message;  // empty: accepted
  } cases[] = {{"Ab1", "Hasło za krótkie."},
               {"Abcdefg", "Hasło musi zawierać cyfry."},
               {"abcdef1", "Hasło musi zawierać duże litery."},
               {"Abcdef1", ""}};
  // Each of the first three passwords breaks one rule only, so the message shows which check
  // refused it.
  for (const auto& c : cases) {
    messages_.shown.clear();
    EXPECT_EQ(checkNewPassword(c.password, " 1", today_), *c.message == '\0') << c.password;
    EXPECT_EQ(lastMessage(), codepage::pl852(c.message)) << c.password;
  }
  // With both periods zero the history is not needed, and its table is not even created.
  EXPECT_FALSE(historyExists());
}

TEST_F(PasswordPolicyTest, ReusePeriodAndValidityReadTheHistory) {
  // Valid for 30 days, no demands on form, and no reuse within 10 days.
  policy() = {30, 0, false, false, 10};
  ASSERT_TRUE(recordPassword("stare", " 1", today_.plusDays(-29)));
  ASSERT_TRUE(recordPassword("dawne", " 1", today_.plusDays(-11)));
  EXPECT_TRUE(historyExists());

  EXPECT_TRUE(checkNewPassword("dawne", " 1", today_));  // 11 days ago: outside the period
  // One day earlier the entry is exactly 10 days old and still refused, so the period includes its
  // last day.
  EXPECT_FALSE(checkNewPassword("dawne", " 1", today_.plusDays(-1)));
  EXPECT_EQ(lastMessage(), codepage::pl852("Hasło było już wykorzystane w ciągu ostatnich 10 dni."));
  EXPECT_TRUE(checkNewPassword("dawne", " 2", today_.plusDays(-1)));  // another user's history

  messages_.shown.clear();
  // At 29 of 30 days one day is left; at 25 days the warning says 5, and at 30 days the password
  // has expired.
  EXPECT_TRUE(passwordStillValid("stare", " 1", today_));
  EXPECT_EQ(lastMessage(), codepage::pl852("Uwaga ! Jutro hasło straci ważność !"));
  EXPECT_TRUE(passwordStillValid("stare", " 1", today_.plusDays(-4)));
  EXPECT_EQ(lastMessage(), codepage::pl852("Uwaga ! Hasło straci ważność za 5 dni !"));
  EXPECT_FALSE(passwordStillValid("stare", " 1", today_.plusDays(1)));
  EXPECT_FALSE(passwordStillValid("nowe", " 1", today_));  // no history entry

  policy() = {};
  // Without a validity limit a missing history entry does not matter.
  EXPECT_TRUE(passwordStillValid("nowe", " 1", today_));
}

}  // namespace
}  // namespace gm::session
