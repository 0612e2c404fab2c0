// The tax and margin codes of the rate codes table (KODYPR, catalogue 75:
// KOD = class letter + two-character code, PROCENT, OPIS) used by the
// product card: the list of one class (TAB_KOP), the check of a code
// field with the offer to add a missing code (SPRKPOD) and the add form
// (DOPIS_KP), which refuses a code its class already holds.
//
// Classes: "P" second tax, "V" VAT, "D" retail, "H" wholesale and "M"
// minimum margin, each with the product buffer of its code and of its
// rate. Needs the console; one thread.
#pragma once

#include <optional>
#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// The rate of a code of the class, none when the table holds no such code.
std::optional<double> taxCodeRate(char kind, const std::string& code);

// TAB_KOP, SPRKPOD, DOPIS_KP and the row painter DS_KPO.
void registerTaxCodeFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
