// A descriptor the program inherited from the program that started it (a
// launcher's pipe, named by an environment variable): taken once - the
// variable is removed so that children do not inherit the name - and read
// to its end with a deadline, so that a parent that keeps its end open
// cannot hang the start. The descriptor is closed after reading, and the
// read buffers are wiped (what comes through may be a password).
//
// Called by the session start once; one thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace gm::native {

// The descriptor number held by the variable (3 to 1023), and the variable
// removed; none when it is not set or holds no such number.
std::optional<int> takeInheritedDescriptor(const char* variable);

// Reads until the end of the data, `most` bytes or the deadline, whichever
// comes first, then closes the descriptor. What came before the deadline
// is returned.
std::string readAndClose(int descriptor, std::size_t most, std::chrono::milliseconds deadline);

}  // namespace gm::native
