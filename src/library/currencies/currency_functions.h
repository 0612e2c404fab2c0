// The currency functions offered by name. From the program: WALWYDRUKU,
// WALPOLICZ (false, leaving 0, when a rate cannot be had), KURSPOBIERZ
// (the rate argument gets 1.0 when none is found, as callers expect;
// the result is false then), ADDKURS, NAZWAWALUTY, WALUTYLISTA, GETEUROP,
// READKURS, DISPWALWYDRUKU and the rate-table lookups of forms FRMKURS,
// FRMNRTBL, FRMDATETBL, WARTDOKUMENTU (they open the rate table). From
// expression text too: WALDOKUMENTU, KURS_KURS and VALKURSKURS.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::currencies {

void registerCurrencyFunctions(xbase::FunctionTable& table);

}  // namespace gm::currencies
