/*
 * Checks that a report asks before recalculating when its table was already built for the same
 * choices. conditionKey turns a filter and the values of its variables into one text, and
 * rememberConditions compares it with the key kept for that report in a shared memory file, asks
 * on a match, and otherwise stores the new key. Separate UserSession objects show that the key
 * travels through the file and not through memory.
 */
#include "library/session/remembered_conditions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage/unicode.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/context.h"
#include "support/current_directory.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace gm::session {
namespace {

const char* const kQuestion = "To zestawienie było już dla takich warunków;Naliczyć od nowa?";

// One session of a user in the shared directory: its own memory variables
// and dialogs, the file of remembered conditions shared.
struct UserSession {
  // The context is declared before the scope that makes it current, because members are built in
  // this order and destroyed in reverse. The session created last is therefore the current one.
  xbase::Context context;
  xbase::ContextScope scope{context};
  testing::ScriptedDialogs dialogs;
  UserSession() { context.setDialogPort(&dialogs); }

  std::string keyFor(const std::string& from, const std::string& to) {
    context.memvars.declarePublic("A_SWW1", xbase::Value(from));
    context.memvars.declarePublic("A_SWW2", xbase::Value(to));
    // The values are assigned after declaring, so a repeated call in one session gets the new
    // choices even though the variables already exist.
    context.memvars.find("A_SWW1")->str() = from;
    context.memvars.find("A_SWW2")->str() = to;
    return conditionKey("SWW>=A_SWW1.and.SWW<=A_SWW2", {"A_SWW1", "A_SWW2"});
  }
};

// Lists the variable names in file order; a missing file gives an empty list.
std::vector<std::string> keptNames() {
  std::vector<std::string> names;
  if (const auto kept = native::readMemFile(kRememberedConditionsFile))
    for (const xbase::MemVariable& variable : *kept) names.push_back(variable.name);
  return names;
}

class RememberedConditionsTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  // The file name is relative, so the test must run inside the temporary directory. Being declared
  // after dir_, this member is destroyed first, before the directory it points to.
  testing::CurrentDirectory here_{dir_.path()};
};

TEST_F(RememberedConditionsTest, KeyHoldsTheValuesNotTheirNames) {
  UserSession user;
  const std::string aToB = user.keyFor("A", "B");
  EXPECT_EQ(aToB, user.keyFor("A", "B"));
  EXPECT_NE(aToB, user.keyFor("A", "C"));
  // contents that look like the key's own separators cannot make two
  // choices one key
  EXPECT_NE(user.keyFor("1:x", ""), user.keyFor("1", ":x"));
  // A variable that is not declared still leaves its mark in the key.
  EXPECT_NE(conditionKey("", {"NOT_DECLARED"}), conditionKey("", {}));
}

TEST_F(RememberedConditionsTest, QuestionOnlyForTheSameChoicesOverALeftTable) {
  {
    UserSession first;
    rememberConditions("B1", first.keyFor("A", "B"), false);  // no table left: nothing kept
    EXPECT_FALSE(std::filesystem::exists(kRememberedConditionsFile));
    rememberConditions("B1", first.keyFor("A", "B"), true);
    EXPECT_TRUE(first.dialogs.shown.empty());
    // The variable name is Z_FIL followed by the report's code.
    EXPECT_EQ(keptNames(), std::vector<std::string>{"Z_FILB1"});
  }
  const struct {
    const char* from;
    const char* to;
    bool asked;
  } runs[] = {{"A", "B", true}, {"A", "C", false}, {"A", "C", true}, {"A", "B", false}};
  // Only the last key of a report is kept. The file starts with A-B, so the first run asks; A-C
  // differs and replaces it silently; A-C then asks; and A-B is by now forgotten, so the last run
  // is silent.
  for (const auto& run : runs) {
    UserSession later;  // a later session reads the key from the file
    rememberConditions("B1", later.keyFor(run.from, run.to), true);
    EXPECT_EQ(later.dialogs.shown, run.asked ? std::vector<std::string>{codepage::pl852(kQuestion)}
                                             : std::vector<std::string>{})
        << run.from << "-" << run.to;
    if (run.asked) {
      EXPECT_EQ(later.dialogs.offered.back(), (std::vector<std::string>{"TAK", "NIE"}));
    }
  }
}

TEST_F(RememberedConditionsTest, EachReportKeepsTheOthersKeysAndNoWritesNothing) {
  UserSession user;
  rememberConditions("11", user.keyFor("A", "B"), true);
  rememberConditions("B1", user.keyFor("C", "D"), true);
  EXPECT_EQ(keptNames(), (std::vector<std::string>{"Z_FIL11", "Z_FILB1"}));

  UserSession other;
  // A marker that is in memory but not in the file: it turns up among the kept names only once the
  // file has been written again.
  other.context.memvars.declarePublic("Z_FIL99", xbase::Value("unsaved"));
  // The second button refuses, so the file must stay as it was, without the marker.
  other.dialogs.answers = {2};  // NIE
  rememberConditions("11", other.keyFor("A", "B"), true);
  EXPECT_EQ(keptNames(), (std::vector<std::string>{"Z_FIL11", "Z_FILB1"}));
  other.dialogs.answers = {1};  // TAK saves again
  rememberConditions("11", other.keyFor("A", "B"), true);
  // Saving writes the session's other Z_FIL variables too, so the marker appears and the key of B1
  // survives.
  EXPECT_EQ(keptNames(), (std::vector<std::string>{"Z_FIL11", "Z_FIL99", "Z_FILB1"}));
}

// The file lies in a shared directory: whatever else it holds never
// reaches the session, only the remembered keys do.
TEST_F(RememberedConditionsTest, OnlyTheKeysOfTheFileReachTheSession) {
  std::string key;
  {
    UserSession planter;
    key = planter.keyFor("A", "B");
    planter.context.memvars.declarePublic("Z_FIL11", xbase::Value(key));
    planter.context.memvars.declarePublic("MEMBEZCEN", xbase::Value("N"));
    // Changed after the key was built, so the file holds a key for A-B next to a different A_SWW1.
    planter.context.memvars.find("A_SWW1")->str() = "ZZ";
    ASSERT_TRUE(native::saveMemFile(kRememberedConditionsFile));
  }
  UserSession user;
  user.context.memvars.declarePublic("MEMBEZCEN", xbase::Value("T"));
  rememberConditions("11", user.keyFor("A", "B"), true);
  // The question proves that the key was read from the file; the checks below prove that the
  // variables stored beside it were not taken over.
  EXPECT_EQ(user.dialogs.shown, std::vector<std::string>{codepage::pl852(kQuestion)}) << "the key came back";
  EXPECT_EQ(user.context.memvars.find("MEMBEZCEN")->str(), "T");
  EXPECT_EQ(user.context.memvars.find("A_SWW1")->str(), "A");
}

}  // namespace
}  // namespace gm::session
