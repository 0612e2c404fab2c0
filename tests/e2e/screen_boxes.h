// The boxes a screen shows, and the two faults of boxes the menu walk looks
// for in the screens a run shows, one screen at each key the program reads:
//
// - text written over the line of an open box's frame: a box whose four
//   corners stand but one of whose sides holds other text (a label or a
//   field running past the box, a row drawn across it), unless another
//   whole box lies over that place;
// - text a closed box leaves behind: when a box the run saw whole is gone
//   (a corner no longer there, not hidden by a new box), the cells of its
//   area that still show text the box showed, where the screen before the
//   box opened showed something else; or, where the screen around the box
//   is back as it was before the box opened, its whole place left blank
//   over what it covered (a new screen that happens to show the box's blank
//   or a row the program changed under the box is no fault). A box opened
//   or drawn again since, and still open over the place, is its own
//   business (a menu that comes back as the register it opened closes).
//
// A box is a rectangle of frame glyphs, single or double: its corners, and
// its sides of vertical lines (junctions of dividing lines allowed); its top
// and bottom lines may carry titles and key texts. A warning band (text
// between two single lines across the whole screen) counts as a box.
// Screens are the UTF-8
// snapshots of a run (entry_session.h). Used by one run's thread.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace gm::e2e {

// A screen as 25 rows of 80 code points.
using ScreenGrid = std::array<std::u32string, 25>;

ScreenGrid screenGrid(const std::string& snapshot);

struct Box {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  bool contains(int row, int col) const { return row >= top && row <= bottom && col >= left && col <= right; }
  friend bool operator==(const Box&, const Box&) = default;
};

// The boxes whose four corners stand, each with whether its sides are
// whole.
struct FoundBox {
  Box box;
  bool whole = true;
};
std::vector<FoundBox> boxesOn(const ScreenGrid& screen);

class BoxWatch {
 public:
  // Takes the run's next screen; the faults it shows, each on a line
  // starting "FAULT", with the rows concerned.
  std::string see(const std::string& snapshot);

 private:
  struct Tracked {
    Box box;
    std::size_t before;  // the screen before the box was seen whole
    std::size_t last;    // the latest screen showing it whole
  };
  std::string overwrittenFrames(const std::vector<FoundBox>& found);
  // `over`: the boxes opened or drawn again since `closed`, still open.
  std::string leftBehind(const Tracked& closed, const std::vector<Box>& over) const;

  std::vector<ScreenGrid> screens_;
  std::vector<std::vector<Box>> wholeBoxes_;  // of each screen
  std::vector<Tracked> open_;
  std::vector<Box> reported_;
  int told_ = 0;  // screens whose faults were told
};

}  // namespace gm::e2e
