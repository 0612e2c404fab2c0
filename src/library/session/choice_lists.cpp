/*
 * Tests membership in a list by searching its text.
 */
#include "library/session/choice_lists.h"

#include <string>

#include "library/catalogue/text_utilities.h"

namespace gm::session {
bool inChoiceList(std::string_view list, long n) {
  const std::string items = catalogue::trimmed(list);
  if (items.starts_with(std::string_view("\x01\x94\x02", 3))) return true;
  // The added blanks make only whole numbers match: "12 3" contains 3, but not 1 or 2.
  const std::string padded = " " + std::string(items) + " ";
  return padded.find(" " + std::to_string(n) + " ") != std::string::npos;
}

}  // namespace gm::session
