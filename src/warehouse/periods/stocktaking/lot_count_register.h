// The register "IWKMP" of the lot rows of one card counted per delivery
// (SPECIWKM, F3 of the count register): rows 17 to 22 under the card's
// count row, one line per lot row - the lot's date and sequence, supplier,
// unit, book quantity (and in the lot's unit under MKC_JM "T"), counted
// quantity and price. A lot row's count is changed in a small form; a lot
// found in the warehouse but missing from the rows is added (book 0,
// supplier "IW"); only a lot row without book stock can be deleted. After
// every write or deletion the card's count row holds the sums of its lot
// rows (count_lots.h). Następny and Poprzedni go on to the lot rows of the
// next or previous card of the stocktaking.
//
// Hooks NAGIWKMP, DS_IWKMP, US_IWKMP, GT_IWKMP, SP_IWKMP, RP_IWKMP,
// KAS_IWKMP, STR_IWKMP, GRUPIWKMP on the register engine; its search is the
// count register's (SZUKIWKMP, IWSZUK).
// Needs the console and the count register's open tables; one thread.
#pragma once

#include <functional>

#include "library/screen/register_protocol.h"
#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::stocktaking {

// The engine's call for a register of count rows or repricing lines on
// rows top..bottom across the screen: the rows whose key begins with the value of the
// session variable `scopeVariable` and meet `condition`, never reusing
// deleted records.
screen::RegisterCall periodRowsCall(int top, int bottom, const char* area, const char* scopeVariable,
                                   const char* condition, const char* suffix);

// Runs the register over the lot rows of the count row in hand. Następny
// and Poprzedni move to the next or previous count row of the stocktaking
// and its lot rows; `rowChanged` then paints the count row above.
void runLotCountRegister(console::Console& console, const std::function<void()>& rowChanged);

// In the register over lot rows: its rows become those of the count row
// in hand, shown from the first (after a step or a search to another card).
void showLotRowsOfCountRow(console::Console& console);

// The hooks of "IWKMP" (SPECIWKM, which opens it, is the count register's).
void registerLotCountFunctions(xbase::FunctionTable& table);

}  // namespace gm::stocktaking
