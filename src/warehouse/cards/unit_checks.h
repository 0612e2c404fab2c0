// JEDNWKM and JEDNWKMP, the check ("K") and repair ("N") of the unit of
// measure of the stock cards (JEDNMIARY) and of the delivery lots (JEDNW)
// against their product card's: a stock card holds the base unit, a lot
// any of the product's three units (its factor PRZEL_JM saying how many
// base units one holds); a lot in a unit the product lacks is given the
// base unit with the factor 1. A lot whose index has no product card has
// no unit to compare with and is left as it is. A repair (rights level 2)
// asks first and writes each card or lot under its lock as one card unit
// (a failed lock counts).
// One thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct UnitCount {
  int differing = 0, written = 0, failed = 0;
};

// The walks; a repair writes the product's unit into what differs.
UnitCount checkStockCardUnits(bool repair);
UnitCount checkLotUnits(bool repair);

// JEDNWKM(mode), JEDNWKMP(mode).
void registerUnitCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
