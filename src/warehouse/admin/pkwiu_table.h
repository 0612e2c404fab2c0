// The PKWiU classification (SWWKU, catalogue 54: SWW_KU, OPIS, K_VAT): its
// register (FSWW_KU), each row with the rate of its VAT code; the VAT code
// is checked through the tax codes (SPRKPOD) with the offer to add it.
// Needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// FSWW_KU: the register (the code-table menu).
void runPkwiuTable();

// FSWW_KU and the hooks of suffix SWWKU.
void registerPkwiuFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
