// Changes values in a memory-variable file of an installation, as another
// program run (or the parameter form) would have saved them.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/mem_file.h"

namespace gm::testing {

// Gives the variables of the file at `path` that the list names the values
// it gives; the others are kept.
void setMemFileValues(const std::string& path, const std::vector<xbase::MemVariable>& changed);

}  // namespace gm::testing
