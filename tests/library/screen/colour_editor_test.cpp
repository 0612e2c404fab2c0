// The colour picker and the colour editor writing "COLOR.CFG".
#include <fstream>

#include "library/screen/colour_editor.h"
#include "library/screen/screen_state.h"
#include "platform/console/keys.h"
#include "screen_fixture.h"
#include "support/current_directory.h"
#include "support/temp_dir.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using test::ScreenTest;

TEST_F(ScreenTest, ColourPickerMovesOverTheGridAndKeepsTheColourOnEsc) {
  std::string top;
  // Row 3 is copied while the picker is still open, at the snapshot key; its title could not be
  // checked after the call returns.
  script().onMarker([&] { top = row(3); });
  keys({kSnapshot, key::Right, key::Down, key::Right, key::Enter});
  EXPECT_EQ(pickColour(console(), 3, 0, "b+/w", pl("Tekst komunikatów")), "G/W*");
  EXPECT_NE(top.find(" TEKST KOMUNIKATÓW "), std::string::npos);
  // Down moves the selection first, so getting "B+/W" back shows that Esc drops the move.
  keys({key::Down, key::Esc});
  EXPECT_EQ(call("MYCOLOR", {3, 0, "B+/W", "x"}).str(), "B+/W");
  keys({key::Up, key::Up, key::Enter});  // an unknown colour starts on W on the first background
  EXPECT_EQ(pickColour(console(), 3, 0, "??", "x"), "GR/N");
}

TEST_F(ScreenTest, ColourEditorChangesASlotAndWritesTheFile) {
  gm::testing::TempDir dir;
  const gm::testing::CurrentDirectory inside(dir.path());
  // Slot 1 on the screen is colourSlots[0]. One row down takes it from "N+/W*" to "B/W*", and the
  // last Enter accepts the question about writing.
  keys({key::Enter, key::Down, key::Enter, key::Esc, key::Enter});  // slot 1 one row down; write it
  call("KOLOR");
  EXPECT_EQ(screenState().colourSlots[0], "B/W*");
  // The roles are rebuilt from the new slot at once, without reading the file again.
  EXPECT_EQ(*roleText(role::Normal), "B/W*, W+/N, N/N, N/N, N/BG*");
  std::ifstream in(dir.file("COLOR.CFG"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 6), "B/W*, ");

  // The same steps for the second slot, but Right moves the answer to "Nie", so the session and
  // the file differ afterwards.
  keys({key::Down, key::Enter, key::Down, key::Enter, key::Esc, key::Right, key::Enter});  // "Nie"
  call("KOLOR");
  EXPECT_EQ(screenState().colourSlots[1], "G/W*");  // for the session only
  EXPECT_EQ(readColourFile(dir.file("COLOR.CFG"), kDefaultColourSlots)[1], "B+/W*");
}

}  // namespace
}  // namespace gm::screen
