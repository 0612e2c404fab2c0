// GMEWID, the card registers: the product cards and the warehouse stock
// cards (kind "KA", in mode "KA" or the opening balance "BO"), the counted
// stocks of a stocktaking ("IW") and the new prices of a repricing ("PC"),
// run on the register engine over a one-row page, each record painted
// over the whole screen. EWIDKER opens the tables of the kind (EWIDUSE),
// runs the kind's start routine and the engine, and closes what it
// opened. The registers "IW" and "PC" belong to period processing, which
// offers each as one routine by name, IWEWID and PCEWID (tables, the
// stocktaking or repricing chosen, the engine); the kernel gives them its
// report variables, pictures, keys, menu rules and special functions.
//
// The hooks of kind "KA" keep the engine's names (DS_KA, NAGKA, US_KA,
// GT_KA, SP_KA, RP_KA, KAS_KA, SZUKKA ...), so each card kind has its own
// bindings. The kernel's menu rules, keys and special functions are
// card_family.h's. Needs the console, a data set and a logged-in session;
// one thread.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// GMEWID(kind, mode, table).
void runCardRegister(console::Console& console, const std::string& kind, const std::string& mode,
                     const std::string& table);

// The help topics of the ten menu entries of a card register, "EW_KART1"
// to "EW_KART10".
xbase::Value cardRegisterHelpTopics();

// GMEWID, EWIDKER and the hooks of kind "KA".
void registerCardRegisterFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
