// The standard screen layout: the two header rows (module label and status,
// the title, the company name; the data set and the branch), the menu row,
// the framed working area (rows 3 to 23) and the bottom row 24; plus the
// region save and restore of forms (SSCREEN/RSCREEN), the cursor shape and
// the vertical scroll bar of lists.
//
// Draws on the main screen of the current console in the colour roles of
// colour_roles.h. Header texts come from screenState().header and the public
// company name S (DISPMEMO shows the free memory instead while the public
// MEMMEMO is true).
#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

inline constexpr int kBottomRow = 24;
inline constexpr int kHeaderWidth = 78;

// Row 0 and row 1 as RAMA0 draws them (status empty: the module's status
// text, GCFGNSSSS, such as "M-C 26.12").
void drawHeader(console::Console& console, std::string_view title, std::string_view status);
// The working-area frame (rows 3..23) and then the header.
void drawFrame(console::Console& console, std::string_view title, std::string_view status);
// The scroll bar of a list in one column; see VSCROLLBAR.
void drawScrollBar(console::Console& console, int top, int column, int bottom, int count, int current, int offset);

// RAMA, RAMA0, RAMA1, MW_LINIA, DISPMEMO, SSCREEN, RSCREEN, CURSOR, VSCROLLBAR.
void registerFrameFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
