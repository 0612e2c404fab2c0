// The colour editor of the administration menu (KOLOR, RUNCOLORS) and its
// colour picker (MYCOLOR): a grid of foreground rows by background columns
// where the arrows move, Enter takes the colour and Esc keeps the given
// one. The editor lists the eight colour slots, lets each be picked, shows
// the new colours at once and asks whether to write "COLOR.CFG".
//
// Needs the current console and context (the slots of screen_state.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// The chosen colour pair ("GR+/B*"), or `given` on Esc.
std::string pickColour(console::Console& console, int row, int col, std::string_view given, std::string_view title);
// The whole editor; `onlySlot` (1..8) edits that slot alone.
void editColours(console::Console& console, int onlySlot = 0);

// KOLOR, RUNCOLORS, MYCOLOR.
void registerColourEditorFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
