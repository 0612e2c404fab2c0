// A window onto the cell screen: drawing in coordinates relative to its
// top-left cell, clipped to its area. The whole screen is a window; a
// modal dialog (overlay.h) is a window over part of it, and widgets draw
// into whichever window the console reports as current.
//
// A cheap value holding a reference to the screen, which must outlive it.
#pragma once

#include <string_view>

#include "platform/console/screen.h"

namespace gm::console {

class Window {
 public:
  Window(Screen& screen, const Rect& area) : screen_(&screen), area_(clipToScreen(area)) {}

  Screen& screen() const { return *screen_; }
  // The area in screen coordinates.
  const Rect& area() const { return area_; }
  int height() const { return area_.height(); }
  int width() const { return area_.width(); }
  // This window's rectangle in its own coordinates.
  Rect local() const { return Rect{0, 0, height() - 1, width() - 1}; }
  // A local rectangle in screen coordinates.
  Rect toScreen(const Rect& local) const;

  void write(int row, int col, std::string_view text, Attr attr) const;
  void fill(const Rect& local, unsigned char ch, Attr attr) const;
  void clear(Attr attr) const { fill(local(), ' ', attr); }
  void box(const Rect& local, std::string_view frame, Attr attr) const;
  void scroll(const Rect& local, int lines, Attr attr) const;
  const Cell& at(int row, int col) const { return screen_->at(area_.top + row, area_.left + col); }

  SavedRegion save(const Rect& local) const { return screen_->save(intersect(toScreen(local), area_)); }
  void restore(const SavedRegion& region) const { screen_->restore(region); }

  void setCursor(int row, int col) const { screen_->setCursor(area_.top + row, area_.left + col); }
  int cursorRow() const { return screen_->cursorRow() - area_.top; }
  int cursorCol() const { return screen_->cursorCol() - area_.left; }

 private:
  Screen* screen_;
  Rect area_;
};

}  // namespace gm::console
