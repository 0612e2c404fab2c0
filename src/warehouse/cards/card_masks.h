// Filter conditions from masks with the wildcard "?": the product index
// (MASKFIL), the production order number (MASKZL), the location (MASKLOK)
// and the kind of goods (MASKRODZT). The condition compares one character
// of the field at each position the mask fixes with a public variable that
// holds the mask's character there, so a remembered condition can be
// evaluated later; the typed characters are values, never condition text.
//
// The index mask counts a position as "?" where the mask holds the
// character the index picture puts there by itself (a separator). Each
// mask has variables of its own: A1..A20 (index), AZ1..AZ14 (order
// number), AL1..AL6 (location), AR1..AR20 (kind of goods).
//
// maskCondition is pure; the functions by name declare the variables in
// the current context.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct MaskCondition {
  std::string text;  // begins with ".and.", or empty: no condition
  std::vector<std::pair<std::string, std::string>> variables;  // name, the mask's character
};

// `pictureTemplate`: what the field's picture makes of twenty "#" (empty
// for fields without a picture); `width`: the field's width, at most 20.
MaskCondition maskCondition(std::string_view mask, std::string_view field, std::string_view variablePrefix,
                            std::string_view pictureTemplate, int width);

// MASKFIL, MASKZL, MASKLOK, MASKRODZT.
void registerCardMaskFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
