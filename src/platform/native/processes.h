// The running processes, read from /proc: the list behind GETPROCESSESNT and
// the parent of a process behind GETPARENTPID. The session start uses them
// to find its own program, its parent and the parent's program file.
//
// Reads /proc only; safe from any thread. A process may end between the
// listing and a later look-up, so callers treat every answer as a snapshot.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gm::native {

// At most this many process ids are looked at.
constexpr std::size_t kMaxProcessIds = 1024;

struct ProcessEntry {
  int pid = 0;
  std::string programFile;  // PL852: the executable's full path, else argv[0]
};

struct ProcessList {
  std::size_t idsAsked = 0;            // process ids found, up to kMaxProcessIds
  std::vector<ProcessEntry> readable;  // those whose program file could be read, by pid
};

// An empty list when /proc cannot be read.
ProcessList runningProcesses();

// The parent process id of `pid`; -1 when there is no such process.
int parentPid(int pid);

}  // namespace gm::native
