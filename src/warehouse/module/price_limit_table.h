// The work table of the price-limit report ("RP" shown on screen): the
// product cards (WZEST 1), stock cards (2) or delivery lots (3) whose price
// is at most GRANICA, as rows of "ROBRP.DBF" in the current directory
// (alias ROBRP, work area 502) with MAGAZYN, SWW, STANAKT, WARTAKT, CENAZA
// and CENAAKT. The source tables (aliases KC, KM, KMP) are read from their
// first record in their current order; the work table starts empty.
//
// The table is opened exclusively: when another user's report holds it in
// the same directory, "Nie powiodło się skasowanie poprzedniego zbioru
// roboczego" is shown and the report is cancelled (TWYB := "R") instead of
// writing into a table that is not open. On success ROBRP is selected on
// its first row; the caller closes and erases it.
//
// Reads DL_MG, DL_S, A_ROU1, WZEST and GRANICA. Needs the current context
// and its work areas; messages go through the dialog port.
#pragma once

namespace gm::warehouse {

inline constexpr int kPriceLimitArea = 502;

// False when the work table could not be opened.
bool buildPriceLimitTable();

}  // namespace gm::warehouse
