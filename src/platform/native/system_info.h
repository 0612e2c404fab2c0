// What the program learns about its process and host: its process id and
// program file, the kernel's version, its memory and open-file limit, the
// free memory of the machine and the environment's values. The session
// start, the error report and the frame's memory figure read them here.
//
// Reads /proc, sysconf, uname and getrlimit; no state; safe from any thread.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace gm::native {

int processId();

// The running program's full file name (/proc/self/exe); "gm" when it
// cannot be read.
std::string programFile();

struct KernelVersion {
  int major = 0;
  int minor = 0;
};
// "6.8.0-..." gives 6 and 8; zeros when unknown.
KernelVersion kernelVersion();

// The process's memory in pages: total, resident, shared, text and data
// (zeros when unknown).
std::array<long, 5> processMemoryPages();

// How many files the process may hold open; 0 when unknown.
int openFileLimit();

// The machine's available memory in kilobytes; 0 when unknown.
long long freeMemoryKilobytes();

// The value of an environment variable; none when it is not set.
std::optional<std::string> environmentValue(const char* name);

}  // namespace gm::native
