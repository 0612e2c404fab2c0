/*
 * Both functions open a descriptor with their own flags and mode, then leave the writing and
 * closing to one shared loop, whose code is their result.
 */
#include "platform/native/file_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"

namespace gm::native {

namespace {

int writeAll(UniqueFd& fd, std::string_view bytes) {
  // No system call has run since the caller's open, so errno is still that of its failure.
  if (!fd.valid()) return osCodeFromErrno(errno);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? osCodeFromErrno(errno) : kOsWriteFault;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return fd.reset();
}

}  // namespace

int appendToFile(const std::string& path, std::string_view bytes) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  return writeAll(fd, bytes);
}

int writePrivateFile(const std::string& path, std::string_view bytes) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  // The mode given to open counts only for a file it creates, so an existing one is narrowed here
  // before any byte is written.
  if (fd.valid() && ::fchmod(fd.get(), 0600) != 0) return osCodeFromErrno(errno);
  return writeAll(fd, bytes);
}

}  // namespace gm::native
