// The CN codes (KODYUE, catalogue 57: KODCN 8 digits, OPIS, MASA, JM): their
// register (KODYUE), the change of a code in the table and on every
// product card (ZMIANAKODU, "CN-zmiana"), the check of a product's CN code
// with the offer to add it (SPRKODCN) and the list of codes (PODPUE).
//
// The change locks every product card that holds the old code first;
// when one cannot be locked nothing changes and the message says so, so
// no product is left on a code that is gone. Needs the console; one thread.
#pragma once

#include <optional>
#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// ZMIANAKODU's work: the number of product cards changed; none (nothing
// changed) when a product card could not be locked.
std::optional<int> changeCnCode(const std::string& from, const std::string& to);

// KODYUE: the register (the code-table menu).
void runCnCodes();

// KODYUE, ZMIANAKODU, SPRKODCN, PODPUE and the hooks of suffix KODYUE.
void registerCnCodeFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
