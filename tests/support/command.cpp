/*
 * Runs command lines through popen() and collects their output and exit status; shellQuoted()
 * prepares single arguments for such a line.
 */
#include "support/command.h"

#include <sys/wait.h>

#include <cstdio>

namespace gm::testing {

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds \' and opens them
  // again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

CommandResult runCommand(const std::string& command) {
  CommandResult result;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int ended = ::pclose(pipe);
  if (ended != -1 && WIFEXITED(ended)) result.status = WEXITSTATUS(ended);
  return result;
}

}  // namespace gm::testing
