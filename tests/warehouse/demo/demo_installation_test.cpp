// The demo installation: its users with generated passwords, their levels
// and print rights, the password policy and the printer it keeps in the
// installation's parameter store, the customer side tables, and the refusal
// of a directory that holds an installation already.
#include "warehouse/demo/demo_installation.h"

#include <gtest/gtest.h>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/output/printer_record.h"
#include "library/session/users_table.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/table/table.h"
#include "library/session/parameter_store.h"
#include "library/session/password_policy.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "support/settings_dir_scope.h"
#include "support/temp_dir.h"

namespace gm::warehouse {
namespace {

// Works in two contexts: the first makes the installation, the second starts empty and has to find
// the policy in what the first left on disk. The generated passwords are then held against the
// policy as read back, not as it was when they were made.
TEST(DemoInstallationTest, KeepsAPasswordPolicyItsOwnPasswordsMeet) {
  app::registerProgramFunctions();
  testing::TempDir root;
  testing::SettingsDirScope settings(root.file("registry"));
  // Declared outside the block because the users' passwords are needed after the first context has
  // ended.
  std::optional<DemoInstallation> made;
  {
    xbase::Context context;
    xbase::ContextScope scope(context);
    made = makeDemoInstallation(root.path());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->tablesNotCreated.empty());
    // The second call's result is dropped, so the users of the first stay in made for the checks
    // below.
    EXPECT_FALSE(makeDemoInstallation(root.path()));  // an installation is there already
  }
  EXPECT_TRUE(holdsInstallation(root.path()));

  // A later session reads the policy from the installation.
  xbase::Context context;
  xbase::ContextScope scope(context);
  // The new context does not know where the installation lies, so both paths are set before the
  // definitions are read.
  catalogue::catalogueState().pathRoot = root.path();
  session::ParameterStore::current().site.installDirectory = root.file("QD/INSTAL/");
  session::ParameterStore::current().initDefinitions();
  // The policy is loaded separately for administrators and for other users, and both must come out
  // the same.
  for (const bool administrator : {false, true}) {
    session::loadPasswordPolicy(administrator);
    const session::PasswordPolicy& policy = session::PasswordPolicyState::current().policy;
    EXPECT_EQ(policy.minimumLength, 8) << administrator;
    EXPECT_TRUE(policy.digits) << administrator;
    EXPECT_FALSE(session::checkNewPassword("", " 0", xbase::today()));
    // Eight letters meet the minimum length of 8, so this refusal can come only from a rule beyond
    // length, such as the digits asked for above; the empty password already fails on length.
    EXPECT_FALSE(session::checkNewPassword("abcdefgh", " 0", xbase::today()));
    for (const DemoUser& user : made->users) EXPECT_TRUE(session::checkNewPassword(user.password, " 0", xbase::today()));
  }
}

// Every user may print, into the file printer every user starts with; the
// administrator, a level-1 user and a level-3 clerk.
TEST(DemoInstallationTest, GivesEveryUserPrintingIntoAFile) {
  app::registerProgramFunctions();
  testing::TempDir root;
  testing::SettingsDirScope settings(root.file("registry"));
  xbase::Context context;
  xbase::ContextScope scope(context);
  const std::optional<DemoInstallation> made = makeDemoInstallation(root.path(), {}, DemoPrinting::IntoFile);
  ASSERT_TRUE(made);
  std::vector<int> levels;
  for (const DemoUser& user : made->users) levels.push_back(user.level);
  // Compared as a whole, so both the number of users and their order count: level 0 first, then 3,
  // then 1.
  EXPECT_EQ(levels, (std::vector<int>{0, 3, 1}));
  for (int number : {17, 19}) {
    EXPECT_TRUE(catalogue::openTable(number, "")) << number;
    catalogue::closeTable(number);
  }

  session::ParameterStore& store = session::ParameterStore::current();
  store.initDefinitions();
  // Each turn finds the user's row in the users table and then loads that user's own values into
  // the store, so PRINTERS is read for one user at a time.
  for (const DemoUser& user : made->users) {
    table::Table* users = session::openUsersTable();
    ASSERT_TRUE(users);
    const std::optional<std::uint32_t> row = session::findUserRecord(*users, user.identifier);
    ASSERT_TRUE(row) << user.identifier;
    users->goTo(*row);
    // One '1' for each of 26 places; a single right withheld would make the strings differ.
    EXPECT_EQ(session::userOfCurrentRow(*users).printRights, std::string(26, '1')) << user.identifier;
    store.initValues(user.identifier);
    const xbase::Value printers = store.value("PRINTERS");
    // Fatal, because front() below needs an array with an element; the type is tested before the
    // size is asked for.
    ASSERT_TRUE(printers.isArray() && printers.array().size() == 1) << user.identifier;
    const output::PrinterRecord printer = output::PrinterRecord::fromValue(printers.array().front());
    EXPECT_EQ(printer.kind, output::PrinterKind::RawText);
    // A single backslash once the literal is read, with no drive or directory before the name,
    // which matches the file looked for in the root below.
    EXPECT_EQ(printer.target, "\\DRUKARKA.TXT") << "named from the installation's root";
  }
  // The test itself prints nothing, yet the printer's target file has to be there.
  EXPECT_TRUE(native::fileExists(root.file("DRUKARKA.TXT")));
  EXPECT_TRUE(native::fileExists(root.file("QD/INSTAL/PRINTERS.CFG")));
  // Only the presence of these forms is checked, not their content; the last lies in the
  // installation directory, the others with the data.
  for (const char* form : {"DANE/F01/{W1form.mem", "DANE/F01/{PZform.DBF", "DANE/F01/{sww14.mem", "DANE/F01/{DokWZ14.DBF",
                           "DANE/F01/{PTform.mem", "DANE/F01/{adres1.mem", "DANE/F01/{ZGODA.mem", "QD/INSTAL/{wenip.mem"})
    EXPECT_TRUE(native::fileExists(root.file(form))) << form;
}

}  // namespace
}  // namespace gm::warehouse
