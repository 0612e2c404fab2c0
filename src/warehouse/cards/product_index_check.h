// DUPKC: whether an index is still free in the product file, looked up
// past the file's filter (the register shows goods only, but an index is
// unique among every product). Used by the quick product card form and by
// the card writes before a product card is appended.
//
// Opens the product file unless open, and gives the caller's area, record,
// order and filter back. One thread.
#pragma once

#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// True when no product card has the index; otherwise "Próba dopisania
// duplikatu" is shown and the result is false.
bool productIndexFree(std::string_view index);

// DUPKC(index).
void registerProductIndexCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
