// The progress windows of long runs: ODOMETER1 (a title, a label and a
// bar), ODOMETER2 (two labels and bars), ODOMETER0 (the title and the
// spinner only) and ODOMETERYY (a label and a bar on one given row).
//
// A window is 60 columns wide, centred (top INT(12 - height / 2), left 9),
// spans rows top..top + height, is cleared and framed with a double line
// inset by one row and two columns, in C_K. A bar is "░" with the
// percentage written over its middle, the done part in C_I1. Each call
// with the spinner on shows its next character (| / - \). Needs the
// current console; the windows stay on screen until the caller repaints.
#pragma once

#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

inline constexpr int kProgressBarWidth = 53;

struct ProgressBar {
  std::string_view label;
  double total = 0;
  double done = 0;
};

void drawProgressBar(console::Console& console, int row, int col, int width, double total, double done);
// Zero, one or two bars under the title.
void drawProgressWindow(console::Console& console, std::string_view title, const std::vector<ProgressBar>& bars,
                        bool spin);

// ODOMETER0, ODOMETER1, ODOMETER2, ODOMETERYY.
void registerProgressFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
