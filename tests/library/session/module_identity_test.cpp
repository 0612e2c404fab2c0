/*
 * Checks the functions that hold the module's names and versions and the information box built
 * from them. Each value is set by calling its function with a text and read back by calling it
 * without one, so the calls before GCFGINFO supply what the box shows.
 */
#include "library/session/module_identity.h"

#include <gtest/gtest.h>

#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "support/scripted_dialogs.h"

namespace gm::session {
namespace {

using RecordingDialogs = gm::testing::ScriptedDialogs;

TEST(ModuleIdentity, GettersSetWhenGivenTextAndInformationBoxHasThreePaddedLines) {
  xbase::Context ctx;
  xbase::ContextScope scope(ctx);
  xbase::FunctionTable table;
  registerModuleIdentityFunctions(table);
  RecordingDialogs dialogs;
  ctx.setDialogPort(&dialogs);

  EXPECT_EQ(table.call("GCFGNS", xbase::ValueList{xbase::Value("GM")}).str(), "GM");
  EXPECT_EQ(table.call("GCFGNS", xbase::ValueList{xbase::Value(5)}).str(), "GM");  // another type does not set
  table.call("GCFGNSSS", xbase::ValueList{xbase::Value("MAGAZYN")});
  table.call("GCFGINTERNAL", xbase::ValueList{xbase::Value("850.011")});
  table.call("GCFGDATETIME", xbase::ValueList{xbase::Value("23.11.21 12:32")});
  EXPECT_EQ(table.call("GCFGLIBINTERNAL", xbase::ValueList{}).str(), "850.016");

  table.call("GCFGINFO", xbase::ValueList{});
  // Each of the three lines is padded to 50 characters before its ";". After conversion to code
  // page 852 an accented letter is one byte, so the padding counts it once.
  const std::string expected = codepage::pl852("Moduł: MAGAZYN                                    ;") +
                               codepage::pl852("   Wersja modułu:    850.011 23.11.21 12:32       ;") +
                               "Wersja bibliotek: 850.016 24.12.10 08:07          ;";
  // Comparing the whole list also proves that only one box was shown.
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{expected});
}

}  // namespace
}  // namespace gm::session
