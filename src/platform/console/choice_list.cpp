/*
 * Runs a modal choice over a list of items. run() places the bar, then repeats scrolling, drawing,
 * the highlight callback and the wait for a key until a key or double click ends it. The state is
 * current_ and top_, both 0-based: apply() changes only current_, and scrollToCurrent() makes top_
 * follow before the next draw. Indexes become 1-based only in the result and in the callback,
 * which leaves 0 free for "nothing chosen".
 */
#include "platform/console/choice_list.h"

#include <algorithm>

#include "platform/codepage/pl852.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"

namespace gm::console {

namespace {

class ChoiceList {
 public:
  // The items are held by reference and must outlive the list. The window is taken once, so
  // drawing and mouse hits refer to the window that was current at the start.
  ChoiceList(Console& console, const Rect& area, const std::vector<ChoiceItem>& items)
      : console_(console), window_(console.window()), area_(area), items_(items) {}

  int run(const ChoiceOptions& options) {
    // One enabled item is enough for the searches from either end to succeed, so Home and End
    // never set current_ to -1.
    if (std::none_of(items_.begin(), items_.end(), [](const ChoiceItem& i) { return i.enabled; })) return 0;
    current_ = std::clamp(options.initial - 1, 0, count() - 1);
    // A disabled starting item gives way to the next enabled one, or to the nearest before it when
    // none follows.
    if (!items_[current_].enabled) current_ = enabledFrom(current_, 1) >= 0 ? enabledFrom(current_, 1) : enabledFrom(current_, -1);
    // Initial item 10 on row 3 gives top_ = 9 - 3 = 6; the upper bound avoids blank rows below the
    // last item.
    if (options.initialRow >= 0) top_ = std::clamp(current_ - options.initialRow, 0, std::max(0, count() - rows()));
    while (true) {
      scrollToCurrent();
      draw();
      // Runs after every key handled, even when the bar stayed where it was.
      if (options.onHighlight) options.onHighlight(current_ + 1);
      const int code = console_.keyboard().waitKey();
      if (code == key::Esc) return 0;
      if (code == key::Enter) return current_ + 1;
      if (code == key::LeftDouble && clickedItem() == current_) return current_ + 1;
      apply(code);
    }
  }

 private:
  int count() const { return static_cast<int>(items_.size()); }
  int rows() const { return area_.height(); }

  // The first enabled item from `from` on in the direction `step`; -1 if none.
  int enabledFrom(int from, int step) const {
    // A start outside the list gives -1 at once, which is how moveBy() notices the end.
    for (int i = from; i >= 0 && i < count(); i += step)
      if (items_[i].enabled) return i;
    return -1;
  }

  // Counts enabled items only, so a page move can cross more rows than the area has when disabled
  // items lie between.
  void moveBy(int step, int times) {
    for (int n = 0; n < times; ++n) {
      const int next = enabledFrom(current_ + step, step);
      if (next < 0) break;
      current_ = next;
    }
  }

  // The item under the last mouse event, or -1.
  int clickedItem() const {
    const Keyboard& kb = console_.keyboard();
    const Rect onScreen = window_.toScreen(area_);
    if (!onScreen.contains(kb.mouseRow(), kb.mouseCol())) return -1;
    // With top_ 6 and the area starting at screen row 4, a click on row 6 hits item 8. Blank rows
    // under the last item give -1.
    const int item = top_ + kb.mouseRow() - onScreen.top;
    return item < count() ? item : -1;
  }

  void searchLetter(int code) {
    const char wanted = codepage::toUpper(static_cast<char>(code));
    // Starts after the bar and wraps round, ending on the current item itself, so typing the same
    // letter again cycles through the matches.
    for (int n = 1; n <= count(); ++n) {
      const int i = (current_ + n) % count();
      const std::string& text = items_[i].text;
      const auto first = text.find_first_not_of(' ');
      if (items_[i].enabled && first != std::string::npos && codepage::toUpper(text[first]) == wanted) {
        current_ = i;
        return;
      }
    }
  }

  void apply(int code) {
    switch (code) {
      case key::Up: case key::WheelForward: moveBy(-1, 1); break;
      case key::Down: case key::WheelBackward: moveBy(1, 1); break;
      case key::PgUp: moveBy(-1, rows()); break;
      case key::PgDn: moveBy(1, rows()); break;
      case key::Home: case key::CtrlPgUp: current_ = enabledFrom(0, 1); break;
      case key::End: case key::CtrlPgDn: current_ = enabledFrom(count() - 1, -1); break;
      case key::LeftDown: {
        const int item = clickedItem();
        if (item >= 0 && items_[item].enabled) current_ = item;
        break;
      }
      default:
        // Only codes that fit one character byte are searched for; control codes and larger key
        // codes are ignored.
        if (code >= 32 && code <= 255) searchLetter(code);
        break;
    }
  }

  void scrollToCurrent() {
    if (current_ < top_) top_ = current_;
    // Puts the bar on the last row: item 9 with 5 rows gives top_ 5.
    if (current_ >= top_ + rows()) top_ = current_ - rows() + 1;
  }

  void draw() const {
    const ColorSpec& colors = console_.colors();
    for (int r = 0; r < rows(); ++r) {
      const int i = top_ + r;
      std::string text = i < count() ? items_[i].text : std::string();
      // Padding to the full width lets the bar span the area and wipes longer text drawn there
      // before.
      text.resize(static_cast<std::size_t>(area_.width()), ' ');
      const Attr attr = i == current_ ? colors.enhanced
                        : (i < count() && !items_[i].enabled) ? colors.unselected
                                                                : colors.standard;
      window_.write(area_.top + r, area_.left, text, attr);
    }
    window_.setCursor(area_.top + current_ - top_, area_.left);
  }

  Console& console_;
  Window window_;
  Rect area_;
  const std::vector<ChoiceItem>& items_;
  int current_ = 0;
  int top_ = 0;
};

}  // namespace

int chooseFromList(Console& console, const Rect& area, const std::vector<ChoiceItem>& items,
                   const ChoiceOptions& options) {
  if (items.empty() || area.empty()) return 0;
  CursorGuard cursor(console.screen());
  console.screen().setCursorShape(CursorShape::None);
  return ChoiceList(console, area, items).run(options);
}

}  // namespace gm::console
