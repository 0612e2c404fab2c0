// The request to end the program from deep inside a run mode (a display
// width missing from the pattern table, the login attempts used up): thrown
// and caught by the entry (run_modes.h), so every scope on the way
// unwinds and puts back what it changed.
#pragma once

namespace gm::warehouse {

struct ProgramEnd {
  int exitStatus = 0;
};

}  // namespace gm::warehouse
