// Count entry: the register "IW" over the count rows of one stocktaking
// (item "2 Wprowadzanie stanów faktycznych, zestawienia"). Each row shows
// the card, its book stock and value frozen at selection, the counted
// stock with its value, and the surplus or shortage with its value; the
// form takes the counted quantity (in three units under MKC_JM "T") and
// the surplus price. A card the selection did not take can be added: its
// warehouse card is made when the row is written, never while the form is
// open.
//
// A stocktaking counted per delivery takes its counts per lot row:
// SPECROZPIS spreads one counted total over the lot rows (count_lots.h),
// SPECIWKM opens the lot rows' register, the count register's keys resting
// meanwhile. ZMKOLIW switches the order between
// warehouse + index and warehouse + location + index. The card family's
// keys and special functions reach them (F4, F3, F8; card_family.h).
//
// The register is the card register of kind "IW" (GMEWID, card_register.h),
// which reaches runCountRegister as IWEWID. The hooks (DS_IW, NAGIW, US_IW,
// GT_IW, SP_IW, RP_IW, KAS_IW, SZUKIW and IWSZUK - also the search of the
// lot rows, SZUKIWKMP -, STR_IW, GRUPIW) run on
// the register engine of library/screen; the stocktaking chosen is NRREM,
// its per-delivery flag PARFIFO. Needs the console, a data set and a
// logged-in session; one thread.
#pragma once

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::stocktaking {

// Opens the stocktaking tables, asks for the stocktaking ("WYBIERZ
// REMANENT") and runs the register until Esc.
void runCountRegister(console::Console& console);

// IWEWID, the hooks of "IW", SPECIWKM, SPECROZPIS and ZMKOLIW.
void registerCountEntryFunctions(xbase::FunctionTable& table);

}  // namespace gm::stocktaking
