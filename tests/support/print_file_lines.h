// The lines of a print file as UTF-8 text, for tests that check a printed
// report: the file is split at its CR LF line ends (what follows the last
// one is left out) and each line converted from PL852.
#pragma once

#include <string>
#include <vector>

#include "platform/codepage/unicode.h"
#include "support/file_contents.h"

namespace gm::testing {

inline std::vector<std::string> printFileLines(const std::string& path) {
  const std::string printed = readFile(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = printed.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(codepage::utf8FromPl852(printed.substr(start, end - start)));
  return lines;
}

}  // namespace gm::testing
