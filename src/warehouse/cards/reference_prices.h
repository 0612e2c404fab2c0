// KCAF6 (Alt+F6 in the product register): the price per reference unit
// of every product that names its quantity in the reference unit
// (ILOSCJP): the level-4 price divided by that quantity. Needs the right
// to change data (level 4); a product another workstation holds is left
// as it was and counted, and the closing message says how many were left.
// Needs the products table (catalogue 71); one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The number of products left unchanged because they could not be locked;
// -1 when the user lacks the right or declined.
int computeReferencePrices();

// KCAF6.
void registerReferencePriceFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
