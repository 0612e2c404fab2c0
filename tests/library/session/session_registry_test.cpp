/*
 * Checks the register of logged users and the small settings kept for a session. Entries lie under
 * a key named after the launcher instance, which must be set first, with one value per module
 * below the user's key. A user counts as logged while at least one such value is left.
 */
#include "library/session/session_registry.h"

#include <gtest/gtest.h>

#include "library/session/session_start.h"
#include "platform/native/registry.h"
#include "support/scripted_dialogs.h"
#include "support/settings_dir_scope.h"
#include "support/temp_dir.h"

namespace gm::session {
namespace {

class SessionRegistryTest : public ::testing::Test {
 protected:
  SessionRegistryTest() { ctx_.setDialogPort(&dialogs_); }
  gm::testing::TempDir dir_;
  gm::testing::SettingsDirScope settings_{dir_.file("registry")};
  xbase::Context ctx_;
  xbase::ContextScope scope_{ctx_};
  gm::testing::ScriptedDialogs dialogs_;
};

TEST_F(SessionRegistryTest, EachModuleHasItsOwnEntryAndTheLastRemovesTheKeys) {
  SessionRun::current().launcherInstance = "ABCDEFGHIJKLMNOP";
  // The padding is dropped, so both calls register the same JAN.
  ASSERT_TRUE(addLoggedUser("JAN     ", 5));
  ASSERT_TRUE(addLoggedUser("JAN", 7));
  EXPECT_TRUE(isUserLogged("JAN"));
  EXPECT_FALSE(isUserLogged("EWA"));
  // Modules 5 and 7 each hold a value of their own, so closing one does not log the user out of
  // the other.
  EXPECT_EQ(native::registry::countValues("HKCU\\Software\\RUVIZIZ\\SHELLABCDEFGHIJKLMNOP\\USERS\\JAN\\"), 2);

  ASSERT_TRUE(clearLoggedUser("JAN", 5));
  EXPECT_TRUE(isUserLogged("JAN"));
  ASSERT_TRUE(clearLoggedUser("JAN", 7));
  EXPECT_FALSE(isUserLogged("JAN"));
  // Removing the last entry also removes the instance's key, leaving nothing behind.
  EXPECT_FALSE(native::registry::keyExists("HKCU\\Software\\RUVIZIZ\\SHELLABCDEFGHIJKLMNOP\\"));
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(SessionRegistryTest, SessionUserAndSuiteKeysRoundTrip) {
  ASSERT_TRUE(writeSessionUser("A2 C3 JANLT"));
  EXPECT_EQ(readSessionUser(), "A2 C3 JANLT");
  ASSERT_TRUE(writeSuiteKey("PRINTERS", "LPT1"));
  EXPECT_EQ(readSuiteKey("PRINTERS"), "LPT1");
  ASSERT_TRUE(clearSuiteKey("PRINTERS"));
  // A cleared key reads as an empty text.
  EXPECT_EQ(readSuiteKey("PRINTERS"), "");
}

}  // namespace
}  // namespace gm::session
