/*
 * Turns a search mask with question marks into a filter condition in text form. Each fixed
 * character becomes a comparison of one position of the field with a session variable, and the
 * variables are set before the text is returned, since the condition names them. The registered
 * functions differ in field, variable prefix, width and use of the index picture.
 */
#include "warehouse/cards/card_masks.h"

#include <algorithm>

#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

constexpr int kLongestMask = 20;

MaskCondition declared(const MaskCondition& built) {
  for (const auto& [name, character] : built.variables) setValue(name, xbase::Value(character));
  return built;
}

xbase::NativeFunction maskFunction(std::string field, std::string prefix, int width, bool indexPicture) {
  return [field, prefix, width, indexPicture](xbase::Args& a) {
    std::string pictureTemplate;
    int fieldWidth = width;
    if (indexPicture) {
      // Running a row of # through the picture shows where it inserts characters of its own; a
      // mask character equal to the template's at the same position is then no condition.
      pictureTemplate = xbase::transform(xbase::Value(std::string(kLongestMask, '#')), textValue("MKCPICIND")).value_or("");
      fieldWidth = intValue("DL_S", width);
    }
    return xbase::Value(
        declared(maskCondition(a[0].strOr(""), field, prefix, pictureTemplate, fieldWidth)).text);
  };
}

}  // namespace

// Mask "A?C" on field sww with prefix a gives ".and.substr(sww,1,1)==a1.and.substr(sww,3,1)==a3",
// with a1 = "A" and a3 = "C". The leading .and. lets it follow another condition. A mask without a
// question mark gives an empty result.
MaskCondition maskCondition(std::string_view mask, std::string_view field, std::string_view variablePrefix,
                            std::string_view pictureTemplate, int width) {
  MaskCondition result;
  if (mask.find('?') == std::string_view::npos) return result;
  const std::size_t positions = std::min({mask.size(), static_cast<std::size_t>(std::max(width, 0)),
                                          static_cast<std::size_t>(kLongestMask)});
  std::string text;
  for (std::size_t i = 0; i < positions; ++i) {
    const char c = mask[i];
    const bool wildcard = c == '?' || (i < pictureTemplate.size() && pictureTemplate[i] == c);
    if (wildcard) continue;
    const std::string position = std::to_string(i + 1);
    const std::string variable = std::string(variablePrefix) + position;
    text += ".and.substr(" + std::string(field) + "," + position + ",1)==" + variable;
    result.variables.emplace_back(variable, std::string(1, c));
  }
  if (text.empty()) result.variables.clear();
  result.text = text;
  return result;
}

void registerCardMaskFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("MASKFIL", maskFunction("sww", "a", kLongestMask, true), Reach::Program);
  table.add("MASKZL", maskFunction("nrzlec", "az", 14, false), Reach::Program);
  table.add("MASKLOK", maskFunction("lokaliz", "al", 6, false), Reach::Program);
  table.add("MASKRODZT", maskFunction("rodzt", "ar", kLongestMask, false), Reach::Program);
}

}  // namespace gm::cards
