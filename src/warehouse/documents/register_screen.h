// The screen of the document registers: the frames of the header register
// (the side panel left, the list of headers right) and of the positions
// register (the heading, the list, the totals and the form), text written
// at a place in a colour role, and the screen positions every hook of
// these registers shares.
//
// Draws on the current console; does nothing without one. One thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace gm::documents {

namespace layout {
inline constexpr int kFrameTop = 3, kFrameBottom = 23;
inline constexpr int kPanelLeft = 1, kPanelWidth = 35;  // the header register's side panel
inline constexpr int kListBoxLeft = 37, kListBoxTop = 7;
inline constexpr int kListHeaderRow = 8;
inline constexpr int kHeaderPageTop = 9, kHeaderPageBottom = 22, kHeaderPageLeft = 38, kHeaderPageRight = 78;
// The positions' list inside the frame: the register's marker column
// first, then the rows and the column header above them.
inline constexpr int kPositionPageTop = 7, kPositionPageBottom = 12, kPositionPageLeft = 1,
                     kPositionPageRight = 78;
inline constexpr int kPositionListLeft = kPositionPageLeft + 1,
                     kPositionListWidth = kPositionPageRight - kPositionPageLeft;
inline constexpr int kPositionHeadingRow = 4, kPositionListHeaderRow = 6, kPositionTotalsRow = 13;
// A working position's error text, on the totals' row after them.
inline constexpr int kPositionErrorCol = 50, kPositionErrorWidth = 28;
inline constexpr int kPositionFormTop = 14, kPositionFormBottom = 22;
inline constexpr int kMessageRow = 24;
}  // namespace layout

// Text at the place in the colour role (PL852), cut at the screen's edge.
void put(int row, int col, std::string_view text, std::string_view role = "C_S");
// Blanks from the column over `width` cells of the row.
void blank(int row, int col, int width);
// The text cut or padded to the width.
std::string fit(std::string_view text, std::size_t width);
// A row of a register's list: the text made for the width between the
// columns X_KP and X_KK the register engine keeps, written from X_KP + 1
// in the standard colour.
void putListRow(int row, const std::function<std::string(std::size_t width)>& text);

// RYS_OKNO: the header register's frame with the separators of the panel
// (row 20 across only for the six basic kinds and IN).
void drawHeaderFrame(bool basicKind);
// The positions register's frame: the box and the separators on rows 6 and 13.
void drawPositionFrame();
// CZ_POL: the side panel cleared inside its frame.
void clearPanel();
// The frame title and the status text of the header rows.
void drawTitle(std::string_view title, std::string_view status);

}  // namespace gm::documents
