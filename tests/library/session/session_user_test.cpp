/*
 * Checks the stored password formula and the rights of the session's user. Rights come from a text
 * with one level digit per module and apply only once the record has reached the logged-in stage.
 * The last test sets a whole record through H_SETGET and reads it back by the functions' names,
 * after USER_SYSTEM has chosen the module.
 */
#include "library/session/session_user.h"

#include <gtest/gtest.h>

#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

TEST(PasswordCheckTest, KeepsTheStoredFormula) {
  const struct {
    const char* password;
    const char* number;
    double check;
  } cases[] = {{"abc", " 5", 5952}, {"abc", " 0", 992}, {"", " 0", 594}, {"", "12", 594 * 13}};
  // The user number acts as a factor one higher than itself: "abc" gives 992 for number 0 and 992
  // * 6 = 5952 for number 5.
  for (const auto& c : cases) EXPECT_EQ(passwordCheck(c.password, c.number), c.check) << c.password << "/" << c.number;
  EXPECT_EQ(passwordCheck("abcdefghijklmno", " 1"), passwordCheck("abcdefghijk", " 1"));  // cut to 11
}

TEST(UserRightsTest, LevelsByModulePosition) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  UserSession& session = UserSession::current();
  EXPECT_FALSE(session.loggedIn());
  EXPECT_FALSE(session.right(5, 5));  // before login: no access anywhere
  EXPECT_FALSE(session.isAdministrator());

  // The module number is a position counted from 1, and access is given when the digit there is
  // not above the level asked: module 4 has level 3, so asking 5 succeeds and asking 2 fails.
  session.user.levels = "0123x56";
  session.user.stage = kLoggedInStage;
  const struct {
    int module;
    int asked;
    bool allowed;
  } cases[] = {{1, 0, true}, {2, 0, false}, {2, 1, true}, {4, 5, true}, {4, 2, false},
               {5, 5, false} /* not a digit */, {6, 5, true}, {7, 5, false} /* level 6 */, {8, 5, false} /* beyond */,
               {0, 5, false}};
  for (const auto& c : cases) EXPECT_EQ(session.right(c.asked, c.module), c.allowed) << c.module << "/" << c.asked;
}

TEST(UserRightsTest, GettersAndRecordThroughTheFunctionTable) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  xbase::FunctionTable table;
  registerSessionUserFunctions(table);
  // Module 5 becomes the current one, so USER_LEVEL below reads the fifth digit of "66663", which
  // is 3.
  table.call("USER_SYSTEM", xbase::ValueList{xbase::Value(5)});
  SessionUserRecord record;
  record.number = " 7";
  record.identifier = "JAN";
  record.levels = "66663";
  // The single 1 stands at position 18, so USER_EMI allows and USER_WYDR refuses.
  record.printRights = std::string(17, '0') + "1";  // forms (5 + 13) only
  record.stage = kLoggedInStage;
  table.call("H_SETGET", xbase::ValueList{record.toValue()});
  EXPECT_EQ(table.call("USER_STR", xbase::ValueList{}).str(), " 7");
  EXPECT_EQ(table.call("USER_IDENT", xbase::ValueList{}).str(), "JAN");
  EXPECT_EQ(table.call("USER_LEVEL", xbase::ValueList{}).num(), 3);
  EXPECT_TRUE(table.call("USER_RIGHT", xbase::ValueList{xbase::Value(3)}).logical());
  EXPECT_FALSE(table.call("USER_RIGHT", xbase::ValueList{xbase::Value(2)}).logical());
  EXPECT_FALSE(table.call("USER_RMOD", xbase::ValueList{xbase::Value(5), xbase::Value("5")}).logical());
  EXPECT_FALSE(table.call("USER_WYDR", xbase::ValueList{}).logical());
  EXPECT_TRUE(table.call("USER_EMI", xbase::ValueList{}).logical());
  const xbase::Value before = SessionUserRecord{}.toValue();
  // A new record has level 6 for every module, which a request at level 5 does not reach.
  EXPECT_EQ(before.array()[4].str(), std::string(25, '6'));
  EXPECT_EQ(before.array()[6].num(), kBeforeLoginStage);
  EXPECT_EQ(before.array()[8].str(), std::string(26, '1'));
}

}  // namespace
}  // namespace gm::session
