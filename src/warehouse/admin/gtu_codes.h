// The GTU codes: thirteen fixed codes "01" to "13" with their legal
// descriptions, kept in one table here (they change with the law). SPRGTU
// checks a code field (an empty code is accepted; a wrong one offers the
// list), PODGTU lists the codes and puts the chosen one into the field.
// Needs the console for the list; one thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// Whether the code (trimmed) is empty or one of the thirteen.
bool validGtuCode(std::string_view code);

// SPRGTU, PODGTU.
void registerGtuFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
