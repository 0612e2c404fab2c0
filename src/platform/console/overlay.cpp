/*
 * Opens a dialog area by saving the screen state, drawing over it and pushing itself on the
 * console's overlay stack. The destructor undoes this in full, which works only when the newest
 * overlay ends first.
 */
#include "platform/console/overlay.h"

#include <algorithm>
#include <cassert>

namespace gm::console {

Overlay::Overlay(Console& console, const Rect& inside, Attr attr, Options options)
    : console_(console),
      inside_(clipToScreen(inside)),
      colors_(console.colors()),
      cursorRow_(console.screen().cursorRow()),
      cursorCol_(console.screen().cursorCol()),
      cursorShape_(console.screen().cursorShape()) {
  Screen& screen = console.screen();
  // Built from the unclipped area, so a frame that sticks out loses its outer parts instead of
  // moving inwards.
  const Rect outer = options.framed ? Rect{inside.top - 1, inside.left - 1, inside.bottom + 1, inside.right + 1} : inside;
  // Must come before the fill, which overwrites these cells.
  covered_ = screen.save(outer);
  screen.fill(outer, ' ', attr);
  if (options.framed) {
    screen.box(outer, kDoubleFrame, attr);
    if (!options.title.empty()) {
      std::string title = " " + options.title + " ";
      // Two cells are kept for the corners: a frame 20 wide shows at most 18 characters of title,
      // blanks included.
      if (static_cast<int>(title.size()) > outer.width() - 2) title.resize(std::max(outer.width() - 2, 0));
      screen.write(outer.top, outer.left + (outer.width() - static_cast<int>(title.size())) / 2, title, attr);
    }
  }
  console.overlays_.push_back(this);
}

Overlay::~Overlay() {
  assert(!console_.overlays_.empty() && console_.overlays_.back() == this);
  console_.overlays_.pop_back();
  Screen& screen = console_.screen();
  screen.restore(covered_);
  screen.setCursor(cursorRow_, cursorCol_);
  screen.setCursorShape(cursorShape_);
  console_.colors() = colors_;
}

}  // namespace gm::console
