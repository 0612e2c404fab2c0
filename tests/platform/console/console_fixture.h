// A headless console for the console's tests: keys are scripted and the
// screen is read back as text.
#pragma once

#include <memory>
#include <string>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"

namespace gm::console::test {

class HeadlessConsole {
 public:
  HeadlessConsole() : console_(std::make_unique<HeadlessBackend>()) {
    console_.colors() = parseColorString("W/N,N/W,N/N,N/N,W+/B");
  }
  Console& console() { return console_; }
  HeadlessBackend& script() { return static_cast<HeadlessBackend&>(console_.backend()); }
  // Screen row as UTF-8, cut to `width` columns (all of it by default).
  std::string row(int r, int from = 0, int width = Screen::kCols) const {
    return console_.screen().rowText(r).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(width));
  }
  void keys(std::initializer_list<int> codes) {
    for (int c : codes) script().push(c);
  }
  void text(std::string_view t) { script().pushText(t); }

 private:
  Console console_;
};

}  // namespace gm::console::test
