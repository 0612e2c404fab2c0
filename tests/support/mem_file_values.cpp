/*
 * Decodes the whole file, replaces values by name and writes everything back in the old order; the
 * file is read completely before it is truncated. A name the file lacks is ignored, not added.
 */
#include "support/mem_file_values.h"

#include <fstream>
#include <iterator>

namespace gm::testing {

void setMemFileValues(const std::string& path, const std::vector<xbase::MemVariable>& changed) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<xbase::MemVariable> variables = xbase::decodeMemFile(bytes, path).value();
  for (const xbase::MemVariable& c : changed)
    for (xbase::MemVariable& variable : variables)
      if (variable.name == c.name) variable.value = c.value;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << xbase::encodeMemFile(variables);
}

}  // namespace gm::testing
