// The product lookup of a field whose variable names an index: a choice
// "Wybierz rodzaj podpowiedzi" of the list to choose from - the product
// file (Tab: by index, name or manufacturer's index), the stock cards (of
// the form's warehouse when it has one; Tab: by warehouse or by index),
// the products by supplier, the barcodes, or in the stocktaking register
// the cards of the stocktaking - the kind chosen last offered first. Each list starts at the text typed in the field (up to its first
// blank), as a key prefix or a seek, never as expression text. Esc with
// MKCJAKTAB 3 in a card register offers to switch to the search lists
// (PODPZMIEN).
//
// Needs the console; gives back the work areas; one thread.
#pragma once

#include <optional>
#include <string>

namespace gm::cards {

// The index chosen, none on Esc.
std::optional<std::string> chooseProduct(const std::string& typed);

}  // namespace gm::cards
