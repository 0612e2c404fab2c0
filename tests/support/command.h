// Running a shell command line from a test and taking what it printed:
// the independent perl reader, the built program and the terminal
// multiplexer of the program tests go through it.
#pragma once

#include <string>

namespace gm::testing {

// The text quoted for the shell, so that it reaches the command as one word.
std::string shellQuoted(const std::string& text);

struct CommandResult {
  int status = -1;     // the exit status; -1 when the command did not end normally
  std::string output;  // standard output and standard error together
};

// Runs the command line with sh and waits for it.
CommandResult runCommand(const std::string& command);

}  // namespace gm::testing
