// What the positions register shows around its list: the document heading
// (PISZ_GL, part of NAGDP) above the list, the column header of the column
// set chosen by WSK_F2 (NAGDP_L), a position's line in that set (DS_DP) and
// the text of a working position's approval error on the separator.
//
// Prices and values are hidden where the user may not see them. Draws on
// the current console; reads the header buffers; one thread.
#pragma once

#include <cstddef>
#include <string>

#include "warehouse/documents/document_records.h"

namespace gm::documents {

inline constexpr int kColumnSets = 5;

// The heading of the document in the header buffers.
void drawPositionHeading();
// An amount in the session's picture of that name (MEMGR for prices,
// MEMWAR for values), right-aligned to at least `width`; without a
// picture the plain number at `decimals`.
std::string amountText(double value, const char* picture, std::size_t width, int decimals);

// The column header of the set, and a position's line in it, `width` wide.
std::string columnHeader(int set, std::size_t width);
// The column header of the set over the list.
void showColumnHeader(int set);
std::string positionRowText(const DocumentPosition& position, int set, std::size_t width);
// The highlighted working position's error text (blank when none).
void showPositionError(const DocumentPosition& position);

}  // namespace gm::documents
