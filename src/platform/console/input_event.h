// One input event of the console: a key code of keys.h, the Shift, Ctrl and
// Alt state that came with it, and for mouse events the screen cell.
// A plain value type.
#pragma once

#include <cstdint>

namespace gm::console {

enum Modifier : std::uint8_t { kShift = 1, kCtrl = 2, kAlt = 4 };

struct InputEvent {
  int code = 0;
  std::uint8_t modifiers = 0;
  int mouseRow = -1;
  int mouseCol = -1;

  static InputEvent key(int code, std::uint8_t modifiers = 0) { return InputEvent{code, modifiers, -1, -1}; }
  static InputEvent mouse(int code, int row, int col, std::uint8_t modifiers = 0) {
    return InputEvent{code, modifiers, row, col};
  }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace gm::console
