// A modal dialog window over the main screen: it saves what it covers, the
// cursor and the current colours, clears its area (optionally framed, with
// a title on the frame) and becomes the console's current window; when it
// ends it puts everything back. Overlays nest: the newest is on top.
//
// Create and destroy overlays in stack order (they are scope objects). The
// console must outlive the overlay.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace gm::console {

class Overlay {
 public:
  struct Options {
    bool framed = true;     // a double frame around the inside
    std::string title;      // PL852, centred on the frame's top edge
  };

  // `inside` is the dialog's usable area in screen coordinates; the frame,
  // when asked for, lies one cell around it.
  Overlay(Console& console, const Rect& inside, Attr attr, Options options);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  Window window() const { return Window(console_.screen(), inside_); }

 private:
  Console& console_;
  Rect inside_;
  SavedRegion covered_;
  ColorSpec colors_;
  int cursorRow_;
  int cursorCol_;
  CursorShape cursorShape_;
};

}  // namespace gm::console
