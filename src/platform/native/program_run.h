// Starting another program and waiting for it: the printer channel's lpr
// and lpstat, and the unpacking of the white list's flat file. Programs are
// started with an argument vector - never a shell line - so no character of
// an argument can run anything; a name without "/" is found on PATH.
// Descriptors other than the three standard streams are not passed on (an
// inherited table file would keep its locks alive while the program runs).
//
// Safe from the session's thread; keeps no state.
#pragma once

#include <string>
#include <vector>

namespace gm::native {

// Starts the program (arguments[0]) with the argument vector; its standard
// input, output and error are the given descriptors, /dev/null for -1.
// The pid, or -1 with errno set.
int spawnProgram(const std::vector<std::string>& arguments, int input, int output, int error);

// Waits for the child; its exit status, or -1 when it did not exit normally.
int waitForProgram(int pid);

// Runs the program with its streams on /dev/null and waits for it: its exit
// status, or -1 when it could not be started or did not exit normally.
int runProgram(const std::vector<std::string>& arguments);

}  // namespace gm::native
