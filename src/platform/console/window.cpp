/*
 * Shifts window coordinates by the window's top-left cell and hands the window's area to the
 * screen as the clipping rectangle.
 */
#include "platform/console/window.h"

namespace gm::console {

Rect Window::toScreen(const Rect& local) const {
  return Rect{local.top + area_.top, local.left + area_.left, local.bottom + area_.top, local.right + area_.left};
}

void Window::write(int row, int col, std::string_view text, Attr attr) const {
  screen_->write(area_.top + row, area_.left + col, text, attr, area_);
}

void Window::fill(const Rect& local, unsigned char ch, Attr attr) const {
  screen_->fill(toScreen(local), ch, attr, area_);
}

void Window::box(const Rect& local, std::string_view frame, Attr attr) const {
  screen_->box(toScreen(local), frame, attr, area_);
}

void Window::scroll(const Rect& local, int lines, Attr attr) const {
  // The screen's scroll is given no clip, so the rectangle is cut to the window first.
  screen_->scroll(intersect(toScreen(local), area_), lines, attr);
}

}  // namespace gm::console
