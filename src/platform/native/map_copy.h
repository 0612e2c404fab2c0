// Copies bytes out of and into a memory map of a file that another process
// may cut short meanwhile: the memory fault (SIGBUS) that a touch past the
// file's end raises - or a write the file system has no room for - is
// caught while those bytes are copied and makes the copy fail instead of
// ending the process. Faults anywhere else go on as they would have gone
// (the handler installed before, or the default).
//
// The handler is installed for the process at the first copy; each thread
// marks its own copy in progress.
#pragma once

#include <cstddef>

namespace gm::native {

// Copies n bytes from `from` (within a file map) to `out`; false when the
// file no longer holds them (what reached `out` is then of no use).
bool copyFromMap(void* out, const void* from, std::size_t n);

// Copies n bytes from `from` to `to` (within a file map); false when the
// file cannot take them there (part of them may have reached it).
bool copyToMap(void* to, const void* from, std::size_t n);

}  // namespace gm::native
