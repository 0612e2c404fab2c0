/*
 * Draws progress bars, alone on a row or in a framed window, and offers them to xBase code. The
 * registered functions turn their arguments into ProgressBar values; drawProgressWindow() lays out
 * title, labels and bars afresh at each call and leaves each bar to drawProgressBar(). Nothing is
 * kept between calls but the spinner's position in the screen state. Labels are views, so their
 * text must last until the call returns.
 */
#include "library/screen/progress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/screen/colour_roles.h"
#include "library/screen/kit_support.h"
#include "library/screen/screen_state.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using console::Console;
using console::Rect;
using xbase::Value;

constexpr int kWindowWidth = 60;
constexpr int kWindowLeft = 9;
constexpr int kTextColumn = kWindowLeft + 4;
constexpr unsigned char kBarCell = 0xB0;
constexpr std::string_view kSpinner = "|/-\\";

std::string padded(std::string_view text, int width) {
  std::string out(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(width))));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// The window's colours: C_K, or the current ones when it does not exist.
console::ColorSpec windowColours(Console& console) {
  return roleText(role::Message) != nullptr ? roleColours(role::Message) : console.colors();
}

}  // namespace

void drawProgressBar(Console& console, int row, int col, int width, double total, double done) {
  // A total of zero or less shows 0% instead of dividing by it, and done beyond total stays at
  // 100%.
  const double fraction = total <= 0 ? 0 : std::clamp(done / total, 0.0, 1.0);
  std::string bar(static_cast<std::size_t>(width), static_cast<char>(kBarCell));
  const std::string percent = std::to_string(static_cast<int>(std::lround(fraction * 100))) + "%";
  // The percentage starts at the middle cell: 26 for a width of 53, where "50%" covers cells 26 to
  // 28. In a very narrow bar it can run over: at width 4, "100%" starts at cell 2 and makes 6
  // characters, which the resize below cuts back to 4.
  bar.replace(static_cast<std::size_t>(width / 2), std::min(percent.size(), bar.size() - width / 2), percent);
  bar.resize(static_cast<std::size_t>(width));
  // Cells are rounded down while the percentage is rounded to nearest: half of 53 cells is 26.5,
  // so 26 are drawn as done. The string is split there, so the percentage itself changes colour as
  // the done part passes it.
  const int doneCells = static_cast<int>(fraction * width);
  const console::Attr doneAttr = roleText(role::CurrentInput) ? roleAttr(role::CurrentInput) : roleAttr(role::Input);
  console.screen().write(row, col, std::string_view(bar).substr(0, static_cast<std::size_t>(doneCells)), doneAttr);
  console.screen().write(row, col + doneCells, std::string_view(bar).substr(static_cast<std::size_t>(doneCells)),
                         roleAttr(role::Normal));
}

void drawProgressWindow(Console& console, std::string_view title, const std::vector<ProgressBar>& bars, bool spin) {
  const int height = bars.empty() ? 4 : 5 + 2 * static_cast<int>(bars.size());
  // An odd height takes one more row off, rounding the top upwards on the screen. One bar gives
  // height 5 + 2 = 7 and top 12 - 3 - 1 = 8: title on row 10, label on 12, bar on 13, frame
  // closing on 14, window ending on 15.
  const int top = 12 - height / 2 - (height % 2 != 0 ? 1 : 0);
  const Rect window{top, kWindowLeft, top + height, kWindowLeft + kWindowWidth};
  const console::Attr attr = windowColours(console).standard;
  console::Screen& screen = console.screen();
  screen.fill(window, ' ', attr);
  screen.box(Rect{window.top + 1, window.left + 2, window.bottom - 1, window.right - 2}, console::kDoubleFrame, attr);
  std::string titleRow = padded("", kProgressBarWidth);
  const std::string_view shownTitle = title.substr(0, std::min<std::size_t>(title.size(), kProgressBarWidth));
  // Overwrites as many blanks as the title has characters, so the row keeps its width and the
  // spinner its column. A title of 10 characters starts at (53 - 10) / 2 = 21.
  titleRow.replace(static_cast<std::size_t>((kProgressBarWidth - static_cast<int>(shownTitle.size())) / 2),
                   shownTitle.size(), shownTitle);
  if (spin) {
    // Shared by all windows and used as an index, so it must stay within kSpinner; the remainder
    // takes it from 3 back to 0.
    int& step = screenState().spinnerStep;
    titleRow += " ";
    titleRow += kSpinner[static_cast<std::size_t>(step)];
    step = (step + 1) % static_cast<int>(kSpinner.size());
  }
  screen.write(top + 2, kTextColumn, titleRow, attr);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const int row = top + 4 + 2 * static_cast<int>(i);
    screen.write(row, kTextColumn, padded(bars[i].label, kProgressBarWidth), attr);
    drawProgressBar(console, row + 1, kTextColumn, kProgressBarWidth, bars[i].total, bars[i].done);
  }
  console.refresh();
}

void registerProgressFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("ODOMETER0", onConsole([](Console& c, xbase::Args& a) {
              drawProgressWindow(c, a[0].strOr(""), {}, true);
            }), Reach::Program);
  table.add("ODOMETER1", onConsole([](Console& c, xbase::Args& a) {
              drawProgressWindow(c, a[0].strOr(""), {{a[1].strOr(""), a[2].numOr(0), a[3].numOr(0)}},
                                 a[4].logicalOr(false));
            }), Reach::Program);
  table.add("ODOMETER2", onConsole([](Console& c, xbase::Args& a) {
              drawProgressWindow(c, a[0].strOr(""),
                                 {{a[1].strOr(""), a[2].numOr(0), a[3].numOr(0)},
                                  {a[4].strOr(""), a[5].numOr(0), a[6].numOr(0)}},
                                 a[7].logicalOr(false));
            }), Reach::Program);
  table.add("ODOMETERYY", onConsole([](Console& c, xbase::Args& a) {
              const int row = static_cast<int>(a[0].numOr(0));
              const std::string label(a[3].isText() ? a[3].str() : std::string("Przetwarzanie"));
              c.screen().write(row, 0, label + " ", roleAttr(role::Normal));
              // The bar takes the rest of the row after the label and one blank: the default label
              // has 13 characters, so the bar starts at column 14.
              const int col = static_cast<int>(label.size()) + 1;
              drawProgressBar(c, row, col, console::Screen::kCols - col, a[1].numOr(0), a[2].numOr(0));
            }), Reach::Program);
}

}  // namespace gm::screen
