/*
 * Drives the masked entry prompt with scripted keys on a headless console and checks the placing
 * of menus. Keys are queued before the prompt is called, because it returns only after Enter or
 * Esc.
 */
#include "warehouse/module/login_prompts.h"

#include <gtest/gtest.h>

#include "library/screen/colour_roles.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "warehouse/module/menu_skeleton.h"

namespace gm::warehouse {
namespace {

class MaskedEntryTest : public ::testing::Test {
 protected:
  // The constructor body runs after the members are built, so the console scope is already in
  // place when the colour roles are made.
  MaskedEntryTest() { screen::buildColourRoles(screen::kDefaultColourSlots); }
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }

  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  console::Console console_{std::make_unique<console::HeadlessBackend>()};
  console::ConsoleScope consoleScope_{console_};
};

// Blanks are dropped, and "abc" with two backspaces and "z" leaves "az". Characters past the limit
// are ignored, and Esc gives no value at all.
TEST_F(MaskedEntryTest, BlanksBackspaceAndLimit) {
  const struct {
    const char* typed;
    int maxLength;
    std::optional<std::string> result;
  } cases[] = {{"a b\r", 11, "ab"},          {" ab \r", 11, "ab"},       {"abc\b\bz\r", 11, "az"},
               {"abcdefghijkl\r", 11, "abcdefghijk"}, {"abcdef\r", 4, "abcd"}, {"ab\x1b", 11, std::nullopt}};
  for (const auto& c : cases) {
    script().pushText(c.typed);
    EXPECT_EQ(maskedEntry(console_, "JAN podaj", "", c.maxLength), c.result) << c.typed;
  }
}

TEST_F(MaskedEntryTest, ShowsOneStarPerCharacterAndPutsTheScreenBack) {
  const std::string before = console_.screen().dump();
  std::string shown;
  // F12 copies the screen in the middle of the entry, after three characters and before Enter.
  console_.keyboard().bind(console::key::f(12), [&](int) { shown = console_.screen().dump(); });
  script().pushText("xyz");
  script().push(console::key::f(12));
  script().push(console::key::Enter);
  EXPECT_EQ(maskedEntry(console_, "JAN podaj", ""), "xyz");
  EXPECT_NE(shown.find("JAN podaj"), std::string::npos);
  EXPECT_NE(shown.find("***"), std::string::npos);
  // Together with the check above this means exactly three stars.
  EXPECT_EQ(shown.find("****"), std::string::npos);
  EXPECT_EQ(console_.screen().dump(), before);
}

TEST(MenuPositionTest, PlacesAndKeepsMenusOnTheScreen) {
  int top = 5, left = 7;
  menuPosition(top, left, -1);
  EXPECT_EQ(top, 3);
  EXPECT_EQ(left, 2);
  menuPosition(top, left, 0);
  EXPECT_EQ(top, 4);
  EXPECT_EQ(left, 12);
  top = 20;
  left = 70;
  // Three entries take 6 rows and the longest text of 21 characters takes 24 columns, so 20, 70
  // moves to 18, 55.
  clampMenuPosition(top, left, {"0 Powrot", "", "1 Dlugi tekst pozycji"});
  EXPECT_EQ(top, 24 - 6);
  EXPECT_EQ(left, 79 - 24);
}

}  // namespace
}  // namespace gm::warehouse
