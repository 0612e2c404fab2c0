// The directory lock: a process that keeps "PATHLOCK.$$$" open in a data
// directory keeps every other open of that directory waiting at the open
// engine's directory check. The lock file is held with an exclusive share
// lock (an open file alone would not stop anyone on Linux); a lock file left
// by a process that ended holds no lock and is erased by the next check.
//
// Directories are in Windows form (host_path.h). LOCKPATH's handle is a
// FOPEN-style handle of the current context; closing it (FCLOSE) releases
// the directory.
#pragma once

#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

inline constexpr const char* kDirectoryLockFile = "PATHLOCK.$$$";

// True when no process holds the directory (a stale lock file is erased).
bool isPathFree(std::string_view directory);

struct PathLock {
  int handle = -1;   // -1: not locked
  std::string file;  // the lock file's name (Windows form)
};
// Creates and holds the lock file; handle -1 when the directory is held
// elsewhere or the file cannot be made.
PathLock lockPath(std::string_view directory);

// ISPATHFREE, LOCKPATH.
void registerDirectoryLockFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
