// Copies bytes out of a memory map of a file that another process may cut
// short meanwhile: the memory fault (SIGBUS) that a read past the file's
// end raises is caught while those bytes are copied and makes the copy
// fail instead of ending the process. Faults anywhere else go on as they
// would have gone (the handler installed before, or the default).
//
// The handler is installed for the process at the first copy; each thread
// marks its own copy in progress.
#pragma once

#include <cstddef>

namespace gm::native {

// Copies n bytes from `from` (within a file map) to `out`; false when the
// file no longer holds them (what reached `out` is then of no use).
bool copyFromMap(void* out, const void* from, std::size_t n);

}  // namespace gm::native
