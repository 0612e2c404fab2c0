// Copies bytes out of, and stores bytes into, a memory map of a file that
// another process may cut short meanwhile: the memory fault (SIGBUS) that
// an access past the file's end raises (or a store the file system cannot
// give room to) is caught while those bytes are accessed and makes the
// access fail instead of ending the process. Faults anywhere else go on as
// they would have gone (the handler installed before, or the default).
//
// The handler is installed for the process at the first copy; each thread
// marks its own copy in progress.
#pragma once

#include <cstddef>

namespace gm::native {

// Copies n bytes from `from` (within a file map) to `out`; false when the
// file no longer holds them (what reached `out` is then of no use).
bool copyFromMap(void* out, const void* from, std::size_t n);

// The bytes storeIntoMap() stores.
inline constexpr std::size_t kWholeStoreBytes = 16;
// Whether this machine stores them with one instruction.
inline constexpr bool kWholeStores =
#if defined(__x86_64__)
    true;
#else
    false;
#endif

// Stores kWholeStoreBytes bytes from `from` at `to` (within a file map)
// with one instruction: a signal is taken between instructions and a
// store that faults stores nothing, so no kill leaves them half stored.
// False when the file cannot take them (nothing was stored), and always
// where kWholeStores is false.
bool storeIntoMap(void* to, const void* from);

}  // namespace gm::native
