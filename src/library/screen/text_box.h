// Plain drawing on the whole screen for the module's own screens: the
// screen cleared in a colour role (the empty screen after a start that did
// not start, the screen lock), a text alone on a cleared screen (the last
// word when the login attempts are used up), and a box of lines, each
// trimmed and centred, in a single frame (the menus' information box).
//
// Needs the current context's colour roles; one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace gm::screen {

// The whole screen blank in the role's colour (C_S: normal text).
void clearScreen(console::Console& console, std::string_view role = "C_S");

// The screen cleared in C_S with the text at its top left.
void showAlone(console::Console& console, std::string_view text);

// The box (frame included) filled in the role's colour (`fallback` while
// the role is unset), framed by a single line, one line a row inside it.
void drawLinesBox(console::Console& console, const console::Rect& box, const std::vector<std::string>& lines,
                  std::string_view role, std::string_view fallback);

}  // namespace gm::screen
