// Whether the session user may see prices and values. While the module
// parameter MEMBEZCEN is on (a true logical, as the parameter form stores
// it, or "T") a user below rights level 2 sees no price or value on any
// screen or printout of the module; quantities stay. Reads the current
// context; one thread.
#pragma once

#include <string>

namespace gm::cards {

bool pricesHidden();
// A price or value text as the user may see it: blanks as wide where
// prices are hidden from him.
std::string unlessHidden(const std::string& text);

}  // namespace gm::cards
