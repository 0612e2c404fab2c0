/*
 * Answers small questions about the process and its host by asking the kernel or the C library
 * afresh on each call. The functions are independent of one another and report failure through a
 * plain fallback value instead of an error.
 */
#include "platform/native/system_info.h"

#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/native/posix_file.h"

namespace gm::native {

int processId() { return static_cast<int>(::getpid()); }

std::string programFile() {
  std::error_code failure;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", failure);
  return failure || path.empty() ? std::string("gm") : path.string();
}

KernelVersion kernelVersion() {
  utsname names{};
  KernelVersion version;
  // Reading stops at the first part that does not match, so whatever was not parsed keeps its
  // initial zero.
  if (::uname(&names) == 0) std::sscanf(names.release, "%d.%d", &version.major, &version.minor);
  return version;
}

std::array<long, 5> processMemoryPages() {
  std::array<long, 5> pages{};
  std::string text;
  if (readWholeFile("/proc/self/statm", text) != 0) return pages;
  std::istringstream in(text);
  for (long& figure : pages) in >> figure;
  return pages;
}

int openFileLimit() {
  rlimit limit{};
  return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? static_cast<int>(limit.rlim_cur) : 0;
}

long long freeMemoryKilobytes() {
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for an unknown figure, hence the tests. Widening before the multiplication
  // avoids overflow where long has 32 bits; 1000 pages of 4096 bytes give 4000.
  return pages > 0 && pageSize > 0 ? static_cast<long long>(pages) * pageSize / 1024 : 0;
}

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty passes this test and returns an empty string, not nullopt.
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace gm::native
