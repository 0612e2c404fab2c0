// GMEWID, the card registers: the product cards and the warehouse stock
// cards (kind "KA", in mode "KA" or the opening balance "BO") - and the
// entry of the stocktaking ("IW") and repricing ("PC") registers, whose
// tables and start routines come with period processing - run on the
// register engine over a one-row page, each record painted over the
// whole screen. EWIDKER opens the tables of the kind (EWIDUSE), runs the
// kind's start routine and the engine, and closes what it opened.
//
// The hooks of kind "KA" keep the engine's names (DS_KA, NAGKA, US_KA,
// GT_KA, SP_KA, RP_KA, KAS_KA, SZUKKA ...), so each card kind has its own
// bindings. The kernel's menu rules, keys and special functions are
// card_family.h's. Needs the console, a data set and a logged-in session;
// one thread.
#pragma once

#include <string>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// GMEWID(kind, mode, table).
void runCardRegister(console::Console& console, const std::string& kind, const std::string& mode,
                     const std::string& table);

// GMEWID, EWIDKER and the hooks of kind "KA".
void registerCardRegisterFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
