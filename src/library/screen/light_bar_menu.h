// The light-bar menus of the main window: VACHOICE, a framed vertical menu,
// and HACHOICE, the one-row horizontal menu of the registers. Both run one
// menu loop: Up/Left and Down/Right move with wrap (disabled entries are
// passed over), Home/PgUp and End/PgDn go to the ends, a letter makes the
// first entry starting with it current, a click makes the clicked entry
// current and a double click chooses it, a secondary click offers the
// context menu of the point (context_menus.h), Enter chooses, Esc gives 0;
// F1 shows the entry's help text and Shift+F1 edits it. After
// the choice the menu stays drawn in its inactive colours (C_R, C_I).
//
// Items are texts or {text, enabled}; other elements (a hidden entry) are
// skipped but keep their place: results are the caller's 1-based index.
// A vertical menu whose frame would pass the working area's frame on the
// right or below is drawn further left or up, whole, inside it. Each VACHOICE call moves one key of the replay buffer (SETKBUFFER) into
// the keyboard first. Needs the current console.
#pragma once

#include <optional>
#include <string_view>

#include "platform/console/console.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// `helpCodes`: an array of help topics by the caller's index (or NIL); the
// current entry's help line is shown and F1 shows its text.
int verticalMenu(console::Console& console, int row, int col, const xbase::Value& items, int initial,
                 std::string_view title, const xbase::Value& helpCodes = {});
// `page`: the register page under the menu (top, left, bottom, right); a
// click on it moves the page's record highlight through the routines bound
// to Down and Up (by the page's PR and X_LIN variables) instead of the menu.
int horizontalMenu(console::Console& console, int row, int col, int gap, const xbase::Value& items, int initial,
                   const xbase::Value& helpCodes = {}, const std::optional<console::Rect>& page = {});

// VACHOICE, HACHOICE, SETKBUFFER.
void registerMenuFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
