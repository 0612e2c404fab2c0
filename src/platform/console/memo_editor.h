// The memo viewer and editor (MEMOEDIT): multi-line text in a rectangle of
// the current window, wrapped to its width. Arrows, Home/End (of the screen
// line), PgUp/PgDn, Ctrl+PgUp/PgDn (start and end of the text) and the
// mouse wheel move; in edit mode characters are inserted or overwrite by
// the console's insert switch (Ins toggles it and the cursor shape), Enter
// splits the line, Backspace and Del join lines at their ends, Ctrl+Y
// deletes the line. Ctrl+W saves, Esc cancels; in view mode both leave.
//
// Text is PL852 with lines ended by CR LF. Needs the console; the cursor
// position and shape are put back at the end. Bound keys run their
// routines while the editor waits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console/screen.h"

namespace gm::console {

class Console;

enum class MemoMode { View, Edit };

// The edited text after Ctrl+W in edit mode; nullopt after Esc and always
// in view mode.
std::optional<std::string> editMemo(Console& console, const Rect& area, std::string_view text,
                                    MemoMode mode = MemoMode::Edit);

}  // namespace gm::console
