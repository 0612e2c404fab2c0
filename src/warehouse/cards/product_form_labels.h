// What the product card's form adds to page 1 of the card screen: the
// places of its "Znacznik" and "Wsk.Mig." check boxes, their labels (each
// ending a column before its box) and, while the prices are entered, the
// name of every price level with its other tax form and margins (the
// screen alone shows only the levels shown).
// Needs the current console; one thread.
#pragma once

#include "platform/console/console.h"

namespace gm::cards {

inline constexpr int kMarkerBoxCol = 61, kBlinkBoxCol = 74;  // on the remarks row

void paintProductFormLabels(console::Console& console, bool allLevels);

}  // namespace gm::cards
