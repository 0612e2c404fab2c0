// The choice list (ACHOICE): a light bar over items in a rectangle of the
// current window. Disabled items are shown in the unselected colour and
// the bar passes over them; Up/Down move (wheel too), PgUp/PgDn by a page,
// Home/End (and Ctrl+PgUp/PgDn) to the first and last enabled item, a typed
// character to the next enabled item starting with it (case ignored),
// Enter or a double click chooses, Esc gives 0. A click on an item moves
// the bar there. Bound keys run their routines while the list waits.
//
// Needs the console; returns the 1-based index of the chosen item.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console/screen.h"

namespace gm::console {

class Console;

struct ChoiceItem {
  std::string text;  // PL852
  bool enabled = true;
};

struct ChoiceOptions {
  int initial = 1;  // 1-based item the bar starts on
  // Row of the area (0-based) on which the initial item is first shown; -1
  // shows the list from its first item.
  int initialRow = -1;
  // Called whenever the bar lands on an item (1-based), e.g. to show help.
  std::function<void(int item)> onHighlight;
};

// 0 when Esc was pressed or no item is enabled.
int chooseFromList(Console& console, const Rect& area, const std::vector<ChoiceItem>& items,
                   const ChoiceOptions& options = {});

}  // namespace gm::console
