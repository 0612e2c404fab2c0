/*
 * Paints blank areas in a role's colour and then writes frame and text over them, in that order
 * because the fill wipes whatever stood there.
 */
#include "library/screen/text_box.h"

#include "library/screen/colour_roles.h"
#include "library/screen/kit_support.h"

namespace gm::screen {

void clearScreen(console::Console& console, std::string_view role) {
  console.screen().fill(console::Screen::kFull, ' ', roleAttr(role));
}

void showAlone(console::Console& console, std::string_view text) {
  clearScreen(console);
  console.screen().write(0, 0, text, roleAttr("C_S"));
}

void drawLinesBox(console::Console& console, const console::Rect& box, const std::vector<std::string>& lines,
                  std::string_view role, std::string_view fallback) {
  const console::Attr attr = roleAttr(role, fallback);
  console::Screen& screen = console.screen();
  screen.fill(box, ' ', attr);
  screen.box(box, console::kSingleFrame, attr);
  const int width = box.width() - 2;
  // The frame takes two rows, so further lines are dropped: a box 5 rows high shows 3 lines, on
  // rows top + 1 to top + 3.
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < box.height() - 2; ++i)
    screen.write(box.top + 1 + static_cast<int>(i), box.left + 1, centred(trimmed(lines[i]), width), attr);
}

}  // namespace gm::screen
