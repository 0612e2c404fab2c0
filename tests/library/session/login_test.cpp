/*
 * Drives logIn() from start to outcome against a user table built in a temporary directory, with
 * scripted answers in place of a person. Each test fills the queues of identifiers and passwords,
 * calls logIn() and then examines the outcome, the current user session, and the prompts and
 * dialogs recorded on the way. The fixture makes two users: JAN with an empty password and EWA
 * with one. Answers are used up in order, so a queue must match the sequence of questions that
 * logIn() asks.
 */
#include "library/session/login.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/system_tables.h"
#include "library/session/password_policy.h"
#include "library/session/session_user.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "support/temp_dir.h"

namespace gm::session {
namespace {

class ScriptedPrompts : public LoginPrompts {
 public:
  std::optional<std::string> askIdentifier(const std::string& proposal) override {
    proposals.push_back(proposal);
    return next(identifiers);
  }
  std::optional<std::string> askPassword(std::string_view prompt, std::string_view) override {
    prompts.emplace_back(prompt);
    return next(passwords);
  }
  void tone() override { ++tones; }

  std::deque<std::optional<std::string>> identifiers, passwords;
  std::vector<std::string> proposals, prompts;
  int tones = 0;

 private:
  // An exhausted queue answers like a scripted nullopt, so a script that is too short ends the
  // login instead of making it wait.
  static std::optional<std::string> next(std::deque<std::optional<std::string>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto value = queue.front();
    queue.pop_front();
    return value;
  }
};

// Gives the same button number to every dialog until a test changes it: 1 is "Nie" and 2 is "Tak"
// in the question after a failed login.
class AnsweringDialogs : public xbase::DialogPort {
 public:
  int alert(std::string_view text, const std::vector<std::string>&) override {
    shown.emplace_back(text);
    return answer;
  }
  std::vector<std::string> shown;
  int answer = 1;
};

// The order of members matters: saved_ takes the working directory before cwd_ changes it, and
// cwd_ needs root_ to exist. The destructor body runs before the members go, so the process has
// left the temporary directory when root_ is destroyed.
class LoginTest : public ::testing::Test {
 protected:
  LoginTest() {
    context_.setDialogPort(&dialogs_);
    app::registerProgramFunctions();
    catalogue::catalogueState().pathRoot = root_.path();
    std::filesystem::create_directories(root_.file("QD/INSTAL"));
    addUser(" 1", "JAN", "");
    addUser(" 2", "EWA", "tajne");
  }
  ~LoginTest() override { std::filesystem::current_path(saved_); }

  void addUser(const char* number, const char* identifier, const char* password) {
    ASSERT_TRUE(catalogue::openTable(3, "AP"));
    table::Table& users = *context_.extension<table::WorkAreas>().table(3);
    ASSERT_TRUE(users.appendBlank());
    users.setField(users.layout().find("NR_UZYTK"), xbase::Value(number));
    users.setField(users.layout().find("IDENT"), xbase::Value(identifier));
    // The check value depends on the user number as well as the password, so comparisons must use
    // the number exactly as stored, leading blank included (" 2").
    users.setField(users.layout().find("HASLO"), xbase::Value(passwordCheck(password, number)));
    // Only the last position holds 3, the level expected with the default request. The others hold
    // 6, the level that is refused in the rights test.
    users.setField(users.layout().find("UPR"), xbase::Value("66663"));
    users.setField(users.layout().find("AKTYWNY"), xbase::Value(true));
    users.commit();
    catalogue::closeTable(3);
  }

  std::filesystem::path saved_ = std::filesystem::current_path();
  testing::TempDir root_;
  bool cwd_ = (std::filesystem::current_path(root_.path()), true);
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  AnsweringDialogs dialogs_;
  ScriptedPrompts prompts_;
};

TEST_F(LoginTest, UserWithoutPasswordIsNotAskedAndTheIdentifierIsRemembered) {
  prompts_.identifiers = {"JAN"};
  EXPECT_EQ(logIn({}, prompts_), LoginOutcome::LoggedIn);
  // No password was scripted either; a question would have been recorded here.
  EXPECT_TRUE(prompts_.prompts.empty());
  EXPECT_EQ(UserSession::current().user.identifier, "JAN");
  EXPECT_EQ(UserSession::current().level(), 3);
  std::ifstream last(kLastIdentifierFile);
  std::string remembered;
  last >> remembered;
  EXPECT_EQ(remembered, "JAN");

  // The next login proposes it.
  releaseUserRecord();
  // Giving up at the identifier is enough, since the proposal is recorded before the answer is
  // taken.
  prompts_.identifiers = {std::nullopt};
  EXPECT_EQ(logIn({}, prompts_), LoginOutcome::Failed);
  EXPECT_EQ(prompts_.proposals.back(), "JAN");
}

TEST_F(LoginTest, UnknownIdentifierIsAskedAPasswordLikeAKnownOne) {
  // NIKT is not in the table. The prompt still names him and takes a password, and only then comes
  // one tone and a new round with EWA.
  prompts_.identifiers = {"NIKT", "EWA"};
  prompts_.passwords = {"cokolwiek", "tajne"};
  EXPECT_EQ(logIn({}, prompts_), LoginOutcome::LoggedIn);
  ASSERT_EQ(prompts_.prompts.size(), 2u);
  EXPECT_EQ(prompts_.prompts[0].substr(0, 5), "NIKT ");
  EXPECT_EQ(prompts_.tones, 1);
  EXPECT_EQ(UserSession::current().user.number, " 2");
}

TEST_F(LoginTest, AnsweringAnotherUserEndsTheLoginAndFiveFailuresAreTheLimit) {
  dialogs_.answer = 2;  // "Tak"
  prompts_.identifiers = {"EWA"};
  prompts_.passwords = {"zle"};
  EXPECT_EQ(logIn({}, prompts_), LoginOutcome::Failed);
  EXPECT_FALSE(UserSession::current().loggedIn());

  dialogs_.answer = 1;  // "Nie": try again
  // Exactly as many wrong pairs as there are attempts, so reaching the limit is told apart from a
  // plain Failed.
  prompts_.identifiers.assign(kLoginAttempts, std::string("EWA"));
  prompts_.passwords.assign(kLoginAttempts, std::string("zle"));
  EXPECT_EQ(logIn({}, prompts_), LoginOutcome::TooManyAttempts);
}

TEST_F(LoginTest, RightsTestRefusesAUserWithoutAccessToTheModule) {
  LoginRequest request;
  request.moduleNumber = 4;  // level 6 there
  // JAN needs no password, so the refusal can only come from the rights test switched on here.
  request.skipRightsTest = false;
  prompts_.identifiers = {"JAN"};
  EXPECT_EQ(logIn(request, prompts_), LoginOutcome::Failed);
  ASSERT_FALSE(dialogs_.shown.empty());
  // The searched text stops before the accented letter, so it needs no code page conversion.
  EXPECT_NE(dialogs_.shown[0].find("(JAN);BRAK UPRAWNIE"), std::string::npos);
}

TEST_F(LoginTest, ExpiredPasswordMustBeChangedBeforeTheWorkGoesOn) {
  PasswordPolicyState::current().policy.validityDays = 30;  // EWA's password has no history: expired
  prompts_.identifiers = {"EWA", "EWA"};
  // The four answers are the login password, the current password again for the change, the new
  // one and its repetition. "nowe1" and "inne1" differ. The second EWA stays in the queue for the
  // next logIn().
  prompts_.passwords = {"tajne", "tajne", "nowe1", "inne1"};  // the repetition differs: not saved
  EXPECT_EQ(logIn({}, prompts_), LoginOutcome::Failed);
  EXPECT_FALSE(UserSession::current().loggedIn());

  prompts_.passwords = {"tajne", "tajne", "nowe1", "nowe1"};
  EXPECT_EQ(logIn({}, prompts_), LoginOutcome::LoggedIn);
  EXPECT_EQ(UserSession::current().user.passwordCheck, passwordCheck("nowe1", " 2"));
  EXPECT_NE(dialogs_.shown.back().find("NIE ZAPOMNIJ"), std::string::npos);
  // The 30-day limit is still in force, so this holds only because the change was recorded with
  // its date.
  EXPECT_TRUE(passwordStillValid("nowe1", " 2", today()));
}

}  // namespace
}  // namespace gm::session
