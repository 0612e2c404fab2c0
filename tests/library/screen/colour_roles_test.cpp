// The colour roles and "COLOR.CFG".
#include <fstream>

#include "screen_fixture.h"
#include "support/temp_dir.h"

namespace gm::screen {
namespace {

using test::ScreenTest;

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// read. Binary mode keeps the line ends exactly as given.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST_F(ScreenTest, RolesAreBuiltFromTheSlots) {
  // Counting slots from 0, Normal takes slots 0, 2 and 3, Input takes 3 and 0, and Message takes
  // 7, 2 and 3; the N/N pairs between them are fixed.
  EXPECT_EQ(*roleText(role::Normal), "N+/W*, W+/N, N/N, N/N, N/BG*");
  EXPECT_EQ(*roleText(role::Input), "N/BG*, N+/W*, N/N, N/N, N+/W*");
  EXPECT_EQ(*roleText(role::Message), "B+/W, W+/N, N/N, N/N, N/BG*");
  EXPECT_EQ(call("COLORGET").str(), "N/BG*, W+/N");
  call("KOLORUW");
  // Attribute 9 on 7 is "B+/W", the first pair of Message: blue 1 plus 8 for bright, on white 7.
  EXPECT_EQ(console().colors().standard, (console::Attr{9, 7}));
}

TEST(ColourFile, LinesOfEightPartsGiveTheSlots) {
  gm::testing::TempDir dir;
  struct Case {
    const char* text;
    ColourSlots expected;
  };
  const ColourSlots d = kDefaultColourSlots;
  // An empty part keeps the fallback for its slot, a later full line replaces an earlier one, and
  // the empty piece after a trailing comma is ignored. "N/W" in the third slot comes back as
  // "W+/W", while the fourth slot keeps it.
  const Case cases[] = {
      {"W/N,W/N,W/N,W/N,W/N,W/N,W/N\r\n", d},  // seven parts: ignored
      {"; a comment\r\nR/N, , G/N, B/N, W/N, W/N, W/N, W/N, \r\n",
       {"R/N", d[1], "G/N", "B/N", "W/N", "W/N", "W/N", "W/N"}},
      {"W/B,W/B,W/B,W/B,W/B,W/B,W/B,W/B\nR/N,R/N,R/N,R/N,R/N,R/N,R/N,R/N\n",
       {"R/N", "R/N", "R/N", "R/N", "R/N", "R/N", "R/N", "R/N"}},
      {",,N/W,N/W,,,,B/W\n", {d[0], d[1], "W+/W", "N/W", d[4], d[5], d[6], "B/W"}},
  };
  for (const Case& c : cases) {
    writeText(dir.file("COLOR.CFG"), c.text);
    EXPECT_EQ(readColourFile(dir.file("COLOR.CFG"), d), c.expected) << c.text;
  }
  EXPECT_EQ(readColourFile(dir.file("missing.cfg"), d), d);
}

TEST(ColourFile, WrittenSlotsReadBack) {
  gm::testing::TempDir dir;
  ColourSlots slots = kDefaultColourSlots;
  slots[4] = "GR+/B";
  ASSERT_TRUE(writeColourFile(dir.file("COLOR.CFG"), slots));
  std::ifstream in(dir.file("COLOR.CFG"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each of the eight values is followed by a comma and a space, the last one too, so the reader
  // must accept that ending.
  EXPECT_EQ(text, "N+/W*, B+/W*, W+/N, N/BG*, GR+/B, B/GR*, N/W, B+/W, \r\n");
  EXPECT_EQ(readColourFile(dir.file("COLOR.CFG"), kDefaultColourSlots), slots);
  // The missing folders are not created; the write just reports false.
  EXPECT_FALSE(writeColourFile(dir.file("no/such/dir/COLOR.CFG"), slots));
}

}  // namespace
}  // namespace gm::screen
