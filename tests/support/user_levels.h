// Changes the rights of an installation's users, as the suite's user
// administration would have set them.
#pragma once

#include <string>

namespace gm::testing {

// Gives the users of the installation under `root` whose identifier begins
// so the rights level in the module of that number (its 1-based place in
// their levels; 0 the highest, 9 none).
void setUserLevel(const std::string& root, const std::string& identifier, int module, int level);

}  // namespace gm::testing
