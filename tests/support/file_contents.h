// Whole files as byte strings, for tests that check what was written or
// prepare a file to read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace gm::testing {

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ostringstream out;
  out << std::ifstream(path, std::ios::binary).rdbuf();
  return out.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace gm::testing
