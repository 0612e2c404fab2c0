// The demo installation: its users with generated passwords, the password
// policy it keeps in the installation's parameter store, and the refusal of
// a directory that holds an installation already.
#include "warehouse/demo/demo_installation.h"

#include <gtest/gtest.h>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/session/parameter_store.h"
#include "library/session/password_policy.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "support/settings_dir_scope.h"
#include "support/temp_dir.h"

namespace gm::warehouse {
namespace {

TEST(DemoInstallationTest, KeepsAPasswordPolicyItsOwnPasswordsMeet) {
  app::registerProgramFunctions();
  testing::TempDir root;
  testing::SettingsDirScope settings(root.file("registry"));
  std::optional<DemoInstallation> made;
  {
    xbase::Context context;
    xbase::ContextScope scope(context);
    made = makeDemoInstallation(root.path());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->tablesNotCreated.empty());
    EXPECT_FALSE(makeDemoInstallation(root.path()));  // an installation is there already
  }
  EXPECT_TRUE(holdsInstallation(root.path()));

  // A later session reads the policy from the installation.
  xbase::Context context;
  xbase::ContextScope scope(context);
  catalogue::catalogueState().pathRoot = root.path();
  session::ParameterStore::current().site.installDirectory = root.file("QD/INSTAL/");
  session::ParameterStore::current().initDefinitions();
  for (const bool administrator : {false, true}) {
    session::loadPasswordPolicy(administrator);
    const session::PasswordPolicy& policy = session::PasswordPolicyState::current().policy;
    EXPECT_EQ(policy.minimumLength, 8) << administrator;
    EXPECT_TRUE(policy.digits) << administrator;
    EXPECT_FALSE(session::checkNewPassword("", " 0", xbase::today()));
    EXPECT_FALSE(session::checkNewPassword("abcdefgh", " 0", xbase::today()));
    for (const DemoUser& user : made->users) EXPECT_TRUE(session::checkNewPassword(user.password, " 0", xbase::today()));
  }
}

}  // namespace
}  // namespace gm::warehouse
