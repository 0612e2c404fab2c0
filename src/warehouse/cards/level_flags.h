// USTZMCEN: the recompute flags of a product's price levels (ZMCEN: for
// levels 1, 2, 3, 4 and 6 in that order a "raise" flag, then the five
// "lower" flags; "1" on, anything else off), set in a dialog of check
// boxes for the levels whose margin rule lets approval recompute them.
//
// The rules (which levels are offered, the flags read and merged back)
// are pure; the dialog needs the console and the product card register's
// product file; the write locks the product record. One thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

using LevelSwitches = std::array<bool, kPriceLevels>;

struct LevelFlags {
  LevelSwitches raise{}, lower{};
};

// A level is offered when its margin rule (MKCMAR n) does not begin with
// "N"; level 1 moreover only when the purchase-price method is "M".
LevelSwitches offeredLevels(const std::array<std::string, kPriceLevels>& marginRules, char purchaseMethod);

LevelFlags readLevelFlags(std::string_view stored);

// The ten characters of ZMCEN: the chosen flags of the offered levels, the
// stored ones of the others.
std::string mergeLevelFlags(std::string_view stored, const LevelSwitches& offered, const LevelFlags& chosen);

// USTZMCEN.
void registerLevelFlagFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
