// Text on the screens of the stocktaking and repricing registers: labels
// (UTF-8, converted) in the normal colour, values in the highlight colour,
// and the clearing of the rows between two.
//
// Draws on the console given; one thread.
#pragma once

#include <string_view>

#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"

namespace gm::stocktaking {

class ScreenWriter {
 public:
  explicit ScreenWriter(console::Console& console)
      : screen_(console.screen()), label_(screen::roleAttr(screen::role::Normal)),
        value_(screen::roleAttr(screen::role::Highlighted)) {}
  void label(int row, int col, std::string_view utf8) { screen_.write(row, col, catalogue::polish(utf8), label_); }
  void text(int row, int col, std::string_view text) { screen_.write(row, col, text, value_); }
  void clear(int top, int bottom) { screen_.fill(console::Rect{top, 1, bottom, 78}, ' ', label_); }

 private:
  console::Screen& screen_;
  console::Attr label_, value_;
};

}  // namespace gm::stocktaking
