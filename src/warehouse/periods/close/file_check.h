// The checks and tidying before a close: SORTUJDO (the working documents,
// and the lots under lot valuation, compacted with their indexes rebuilt,
// lots without stock deleted first), KAS_POZ_BN (working positions whose
// header is missing deleted) and SPRDO (the file check: working documents
// counted into the summary shown before the close, refused for the year
// close when any is of the closing year; the year close refused while a
// product card has month turnover; any close refused while a stock card
// is in a stocktaking or a repricing).
//
// Refusals are shown through the dialog port. Acts on the current
// context's tables (opened and closed here); one thread.
#pragma once

#include <optional>
#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::periods {

enum class CheckKind { Month, Year };

// SORTUJDO.
bool compactWorkingTables();

// KAS_POZ_BN: the number of positions deleted.
long deleteOrphanPositions();

// SPRDO: none when the close must not go on; otherwise the summary of
// working documents (ZMTXT, PL852, empty when there are none).
std::optional<std::string> checkFilesBeforeClose(CheckKind kind);

// SPRDO, KAS_POZ_BN, SORTUJDO.
void registerFileCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::periods
