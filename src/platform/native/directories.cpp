/*
 * Answers questions about host paths, and creates and erases entries, by wrapping std::filesystem
 * and a few POSIX calls. The filesystem calls take an error_code, so a failure comes back as an
 * empty, false or unchanged value. No answer is kept, so another process can make one out of date
 * at once.
 */
#include "platform/native/directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "platform/native/os_error.h"

namespace gm::native {

namespace fs = std::filesystem;

std::string currentDirectory() {
  std::error_code failure;
  const fs::path directory = fs::current_path(failure);
  return failure ? std::string() : directory.string();
}

std::string absolutePath(const std::string& path) {
  std::error_code failure;
  const fs::path absolute = fs::absolute(path, failure);
  return failure ? path : absolute.string();
}

bool isDirectory(const std::string& path) {
  std::error_code failure;
  return fs::is_directory(path, failure);
}

std::vector<std::string> subdirectories(const std::string& path) {
  std::vector<std::string> names;
  std::error_code failure;
  // An entry whose kind cannot be read is skipped through its own error code, while a failed step
  // ends the walk and keeps the names found so far. Links to directories count as directories.
  for (fs::directory_iterator it(path, failure); !failure && it != fs::directory_iterator(); it.increment(failure))
    if (std::error_code kind; it->is_directory(kind)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool sameEntry(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool createDirectories(const std::string& path) {
  std::error_code failure;
  fs::create_directories(path, failure);
  // create_directories returns false when it had nothing to make, so the result is taken from the
  // disk afterwards.
  return isDirectory(path);
}

bool createDirectory(const std::string& path) {
  std::error_code failure;
  return fs::create_directory(path, failure);
}

int eraseFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? kOsOk : osCodeFromErrno(errno);
}

std::optional<std::uintmax_t> freeDiskSpace(const std::string& path) {
  std::error_code failure;
  const fs::space_info space = fs::space(path, failure);
  if (failure) return std::nullopt;
  return space.available;
}

std::optional<xbase::Date> modificationDay(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  std::tm local{};
  if (!localtime_r(&info.st_mtime, &local)) return std::nullopt;
  // tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January 2024.
  return xbase::Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace gm::native
