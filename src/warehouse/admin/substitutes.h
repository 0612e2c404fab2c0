// The substitutes register (SUBI, catalogue 48) of the product in hand,
// opened with Ctrl+F7 from the product and stock-card registers: each row
// a substitute with its stock, the quantity free to sell and its price
// (from the substitute's stock card in the current warehouse in the
// stock-card register, from its product card in the product register;
// blank, on screen and printed, where prices are hidden from the user);
// F3 adds the reverse pair (SUBWZAJ), F2 moves the card register to the
// substitute (SUBPRZEJDZ). A product is never its own substitute and a
// pair is never added twice (FSUBI).
//
// Needs the console and the card register's tables; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// SUBI, SUBI1, SUBWZAJ, SUBPRZEJDZ, FSUBI and the hooks of suffix SUBI.
void registerSubstituteFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
