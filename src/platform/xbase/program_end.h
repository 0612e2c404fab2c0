// The request to end the program from deep inside a run - an error nobody
// answers, the login's attempts used up, the screen lock's change of user,
// a display width missing from the pattern table, a termination signal:
// thrown, and caught only by the program's entry, so that every scope on
// the way unwinds and puts back what it changed (tables closed, locks
// released, the terminal restored). Nothing else catches it.
//
// endProgram() also remembers the request until the entry takes it: a
// scope that may not throw (a destructor closing a table) may swallow the
// request on its way, and the console's next wait for input throws it
// again. The request is process state; safe from any thread.
#pragma once

#include <optional>

namespace gm::xbase {

struct ProgramEnd {
  enum class Cause { Request, Error, Signal };
  int exitStatus = 0;
  Cause cause = Cause::Request;
};

// Remembers the request and throws it.
[[noreturn]] void endProgram(ProgramEnd end);

// The request thrown and not yet taken by the entry.
std::optional<ProgramEnd> pendingProgramEnd();

// The entry has carried the request out.
void clearPendingProgramEnd();

}  // namespace gm::xbase
