// The masked password entry (H_GETBOXED).
#include "library/screen/masked_entry.h"

#include "platform/console/keys.h"
#include "screen_fixture.h"

namespace gm::screen {
namespace {

using test::ScreenTest;

// Each row types a text ended by Enter or Esc. Blanks are dropped wherever they stand, and
// backspace takes off the last kept character: abc, two backspaces, then z gives az. A full entry
// ignores further characters, while a maxLength of 0 sets no limit.
TEST_F(ScreenTest, MaskedEntryDropsBlanksHonoursBackspaceAndTheLimit) {
  const struct {
    const char* typed;
    int maxLength;
    std::optional<std::string> result;
  } cases[] = {{"a b\r", 11, "ab"},          {" ab \r", 11, "ab"},       {"abc\b\bz\r", 11, "az"},
               {"abcdefghijkl\r", 11, "abcdefghijk"}, {"abcdef\r", 4, "abcd"}, {"ab\x1b", 11, std::nullopt},
               {"abc\r", 0, "abc"}};
  for (const auto& c : cases) {
    script().pushText(c.typed);
    EXPECT_EQ(maskedEntry(console(), "JAN podaj", "", c.maxLength), c.result) << c.typed;
  }
}

TEST_F(ScreenTest, MaskedEntryShowsOneStarPerCharacterAndPutsTheScreenBack) {
  const std::string before = console().screen().dump();
  std::string shown;
  script().onMarker([&] { shown = console().screen().dump(); });
  script().pushText("xyz");
  // The marker fires onMarker while the entry is still open, so it must be queued before Enter.
  script().push(kSnapshot);
  script().push(console::key::Enter);
  EXPECT_EQ(maskedEntry(console(), "JAN podaj", ""), "xyz");
  EXPECT_NE(shown.find("JAN podaj"), std::string::npos);
  EXPECT_NE(shown.find("***"), std::string::npos);
  // Finding three stars but not four proves that exactly one star stands for each character of
  // xyz.
  EXPECT_EQ(shown.find("****"), std::string::npos);
  EXPECT_EQ(console().screen().dump(), before);
}

TEST_F(ScreenTest, MaskedEntryByNameGivesTheTextOrNil) {
  script().pushText("tajne1\r");
  EXPECT_EQ(call("H_GETBOXED", {"JAN podaj", xbase::Value(), "", 8}).str(), "tajne1");
  script().push(console::key::Esc);
  // Esc gives nil, which the caller can tell from an empty text.
  EXPECT_TRUE(call("H_GETBOXED", {"JAN podaj", xbase::Value(), "", 8}).isNil());
}

}  // namespace
}  // namespace gm::screen
