/*
 * Reads files whole, replaces them atomically and locks directories, turning errno into an os code
 * where each call fails. A replacement is written to a temporary file beside the target, synced,
 * closed and then renamed over it, and TemporaryFile removes that file on any return before the
 * rename has succeeded. UniqueFd closes descriptors on early returns. Reads, writes and lock waits
 * interrupted by a signal are started again.
 */
#include "platform/native/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/native/file_names.h"
#include "platform/native/io_seam.h"
#include "platform/native/os_error.h"

namespace gm::native {
namespace {

int lastOsCode() { return osCodeFromErrno(errno); }

// write() may take fewer bytes than offered, so the rest is offered again: of 10000 bytes, when
// 4096 are taken, the next round offers 5904.
int writeAll(int fd, std::string_view data, const std::string& path) {
  while (!data.empty()) {
    std::size_t allowed = data.size();
    if (const int err = seamCheck({IoCall::Write, path, {}, 0, data.size()}, allowed)) {
      // When the seam reports an error but allows part of the data, that part still reaches the
      // file, which then looks like a write cut short.
      if (allowed > 0 && allowed < data.size()) ::write(fd, data.data(), allowed);
      return osCodeFromErrno(err);
    }
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastOsCode();
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return kOsOk;
}

// Removes a temporary file unless it was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    reset();
    fd_ = other.release();
  }
  return *this;
}

int UniqueFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int UniqueFd::reset() {
  if (fd_ < 0) return kOsOk;
  // release() sets fd_ to -1 before the close, so even a failed close is not tried again on a
  // number that may since belong to another file.
  const int result = ::close(release());
  return result == 0 ? kOsOk : lastOsCode();
}

DirectoryLock::DirectoryLock(const std::filesystem::path& dir, Wait wait)
    : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (!fd_.valid()) {
    status_ = lastOsCode();
    return;
  }
  // The lock belongs to the open descriptor and ends when fd_ closes. With LOCK_NB a lock held
  // elsewhere ends the loop through status_.
  while (::flock(fd_.get(), wait == Wait::Yes ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) {
      status_ = lastOsCode();
      return;
    }
  }
}

bool DirectoryLock::stillLinked() const {
  struct stat status {};
  return status_ == 0 && ::fstat(fd_.get(), &status) == 0 && status.st_nlink > 0;
}

int readWholeFile(const std::filesystem::path& file, std::string& out) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return lastOsCode();
  out.clear();
  char buffer[8192];
  for (;;) {
    // Reading to the end instead of trusting the file's size also suits /proc files, which report
    // size 0. A failure midway leaves the part already read in `out`.
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return kOsOk;
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastOsCode();
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

int replaceFileAtomically(const std::filesystem::path& file, std::string_view content) {
  // The same directory means the same file system, which rename() needs to be atomic. mkostemp
  // fills in the X's in place.
  std::string pattern = file.string() + ".XXXXXX";
  UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!fd.valid()) return lastOsCode();
  TemporaryFile temporary(pattern);
  // mkstemp makes the file private to its owner; the replacement keeps the
  // permissions of the file it replaces (a new file: readable by all, as
  // files made with the default mask are), so a shared file stays shared.
  struct stat old {};
  const mode_t mode = ::stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (::fchmod(fd.get(), mode) != 0) return lastOsCode();
  if (int code = writeAll(fd.get(), content, temporary.path())) return code;
  if (const int err = seamCheck({IoCall::Sync, temporary.path()})) return osCodeFromErrno(err);
  if (::fsync(fd.get()) != 0) return lastOsCode();
  // A close can report a late write error, so it is checked before the rename, while the old file
  // is still untouched.
  if (int code = fd.reset()) return code;
  if (IoStatus moved = renameEntry(temporary.path(), file.string()); !moved.ok()) return moved.osCode;
  temporary.keep();
  syncDirectoryOf(file.string());
  return kOsOk;
}

}  // namespace gm::native
