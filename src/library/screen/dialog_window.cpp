/*
 * Turns caller data into dialog lines and selectable items, and opens the framed window they are
 * drawn in. The item functions work on 0-based vector positions, while each item carries the
 * 1-based index of its caller's array. The window's constructor does all the sizing: it limits
 * text and items, derives width and margin, places the frame, opens the overlay and only then
 * aligns and writes the text. The item area is left blank, with its rectangle kept for whoever
 * draws the buttons, rows or fields.
 */
#include "library/screen/dialog_window.h"

#include <algorithm>

#include "library/screen/colour_roles.h"
#include "platform/codepage/pl852.h"
#include "library/screen/kit_support.h"
#include "platform/console/keys.h"

namespace gm::screen {

namespace {

using console::Rect;
using console::Screen;

constexpr std::string_view kDefaultTitle = "Win ARVO";
constexpr int kMargin = 2;
constexpr Rect kBottomRow{Screen::kRows - 1, 0, Screen::kRows - 1, Screen::kCols - 1};

// The top-left of the inside of a window of that size: given, or centred.
int place(int given, int size, int screenSize) {
  const int outer = size + 2;
  const int top = given >= 0 ? given : (screenSize - outer) / 2;
  // A given position is that of the frame, and the result is one step inside it. With size 5 on a
  // screen of 25 the frame takes 7: centred it starts at 9 and the result is 10, while a given 23
  // is pulled back to 18 and yields 19.
  return std::clamp(top, 0, std::max(screenSize - outer, 0)) + 1;
}

}  // namespace

std::vector<DialogItem> dialogItems(const xbase::Value& array) {
  std::vector<DialogItem> items;
  if (!array.isArray()) return items;
  int index = 0;
  for (const xbase::Value& element : array.array()) {
    // Counted before anything is skipped: "A", "", "B" give two items with caller indexes 1 and 3.
    ++index;
    DialogItem item{{}, true, index};
    xbase::Value label = element;
    if (element.isArray() && !element.array().empty()) {
      const xbase::ValueList& parts = element.array();
      if (parts[0].isBlock()) {
        // The block runs once, here, so the label stays fixed afterwards. An item made this way is
        // always enabled, as a second element is read only for plain labels.
        label = parts[0].block()->call({});
      } else {
        label = parts[0];
        if (parts.size() > 1 && parts[1].isLogical()) item.enabled = parts[1].logical();
      }
    }
    // An empty nested array also ends here, since the label is then still the array itself.
    if (!label.isText() || label.str().empty()) continue;
    item.text = label.str();
    items.push_back(std::move(item));
  }
  return items;
}

int itemPosition(const std::vector<DialogItem>& items, int callerIndex) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].callerIndex == callerIndex && items[i].enabled) return static_cast<int>(i);
  // With nothing enabled the search returns its start, -1, which the next line passes on.
  const int first = nextEnabledItem(items, -1, 1);
  return first >= 0 && items[static_cast<std::size_t>(first)].enabled ? first : -1;
}

int nextEnabledItem(const std::vector<DialogItem>& items, int from, int direction) {
  const int count = static_cast<int>(items.size());
  for (int i = 1; i <= count; ++i) {
    // The remainder of a negative number is negative in C++, hence the second addition: from 0
    // going back over 4 items gives -1, then 3. The last round tests `from` itself, and an empty
    // list never reaches the division.
    const int at = ((from + direction * i) % count + count) % count;
    if (items[static_cast<std::size_t>(at)].enabled) return at;
  }
  return from;
}

int itemWithLetter(const std::vector<DialogItem>& items, int code) {
  // Without this check the cast below would cut a larger key code down to a character and match a
  // label by accident.
  if (code < 32 || code > 255) return -1;
  const char letter = codepage::toUpper(static_cast<char>(code));
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].enabled && !items[i].text.empty() && codepage::toUpper(items[i].text.front()) == letter)
      return static_cast<int>(i);
  return -1;
}

std::vector<std::string> dialogLines(std::string_view text, bool trim) {
  std::vector<std::string> lines;
  while (true) {
    const auto semicolon = text.find(';');
    std::string_view line = text.substr(0, semicolon);
    if (trim) line = trimmed(line);
    // Runs at least once, so an empty piece still gives a blank line: "A;;B" makes three lines.
    // Longer pieces are cut at the width without regard to words, 150 characters becoming 71, 71
    // and 8.
    do {
      lines.emplace_back(line.substr(0, std::min<std::size_t>(line.size(), kDialogLineWidth)));
      line.remove_prefix(lines.back().size());
    } while (!line.empty());
    if (semicolon == std::string_view::npos) break;
    text.remove_prefix(semicolon + 1);
  }
  // A text that is empty altogether must take no rows in the window.
  if (lines.size() == 1 && lines.front().empty()) lines.clear();
  return lines;
}

DialogWindow::DialogWindow(console::Console& console, std::vector<std::string> lines, int itemRows, int itemWidth,
                           const DialogOptions& options)
    : console_(console),
      bottomRow_(console.screen(), kBottomRow),
      cursor_(console.screen()),
      alignment_(options.alignment),
      margin_(options.fitted ? 1 : kMargin),
      help_(options.help) {
  // The bindings capture `this`, which holds because the window cannot be copied or moved. They
  // are declared after help_, so they are released before it.
  if (!options.help.empty()) {
    helpKey_.emplace(console.keyboard(), console::key::F1, [this](int) { help_.showText(console_); });
    editKey_.emplace(console.keyboard(), console::key::shiftF(1), [this](int) { help_.edit(console_); });
  }
  // Text beyond the limit is dropped: 17 lines remain when there are items, 21 when there are
  // none.
  const int maxLines = std::max(kDialogUsableRows - (itemRows > 0 ? 4 : 0), 1);
  if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<std::size_t>(maxLines));
  itemRows = std::min(itemRows, kDialogUsableRows - 2);
  const int headerRows = options.header.empty() ? 0 : 1;
  // A column line longer than the items widens their area with it.
  if (options.headerAtItems) itemWidth = std::max(itemWidth, static_cast<int>(options.header.size()));
  int widest = itemWidth;
  for (const std::string& line : lines) widest = std::max(widest, static_cast<int>(line.size()));
  widest = std::max(widest, static_cast<int>(options.header.size()));
  // The title whole on the frame, a blank either side of it.
  widest = std::max(widest, static_cast<int>(options.title.size()) + 2 - 2 * margin_);
  // Two columns stay free for the frame. On an 80-column screen a widest line of 77 with margin 2
  // gives 78 instead of 81, and the margin below shrinks to 1.
  const int width = std::min(widest + 2 * margin_, Screen::kCols - 2);
  // What the window holds only without its left margin takes that margin,
  // and the items never reach past the window: nothing is drawn over its
  // frame.
  margin_ = std::clamp(width - widest, 0, margin_);
  itemWidth = std::min(itemWidth, width - margin_);
  const int textRows = static_cast<int>(lines.size());
  // With 3 text lines, a header and 2 item rows the height is 8: text in rows 0 to 2, a blank, the
  // header in row 4, items in 5 and 6, a blank.
  const int height = textRows + itemRows + headerRows + (itemRows > 0 && !options.fitted ? 2 : 0);
  const int top = place(options.row, std::max(height, 1), Screen::kRows);
  const int left = place(options.col, width, Screen::kCols);

  const console::ColorSpec colours = roleColours(role::Message);
  console.screen().fill(kBottomRow, ' ', colours.standard);
  console.colors() = colours;
  console.screen().setCursorShape(console::CursorShape::None);
  // From here on alignedColumn knows the window's width, so it must not be used for placing before
  // this point. An empty dialog still gets one row.
  overlay_.emplace(console, Rect{top, left, top + std::max(height, 1) - 1, left + width - 1}, colours.standard,
                   console::Overlay::Options{true, options.title.empty() ? std::string(kDefaultTitle) : options.title});
  const console::Window win = overlay_->window();
  for (int i = 0; i < textRows; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    win.write(i, alignedColumn(static_cast<int>(line.size())), line, colours.standard);
  }
  const int itemTop = textRows + (textRows > 0 && itemRows > 0 ? 1 : 0) + headerRows;
  itemArea_ = Rect{itemTop, alignedColumn(itemWidth), itemTop + itemRows - 1, alignedColumn(itemWidth) + itemWidth - 1};
  const int headerColumn =
      options.headerAtItems ? itemArea_.left : alignedColumn(static_cast<int>(options.header.size()));
  if (headerRows > 0) win.write(itemTop - 1, headerColumn, options.header, colours.standard);
}

int DialogWindow::alignedColumn(int width) const {
  // In a window 40 wide with margin 2 the inner width is 36, so a line of 10 starts at 15 centred,
  // 28 to the right and 2 to the left. A line that is too wide starts at the margin.
  const int inner = overlay_ ? overlay_->window().width() - 2 * margin_ : 0;
  switch (alignment_) {
    case Alignment::Centred: return margin_ + std::max(inner - width, 0) / 2;
    case Alignment::Right: return margin_ + std::max(inner - width, 0);
    case Alignment::Left: break;
  }
  return margin_;
}

}  // namespace gm::screen
