// Small POSIX file helpers of the native layer: an owned descriptor, an
// exclusive lock on a directory between processes, whole-file reads and
// atomic replacement of a file. Results are operating-system codes of
// os_error.h (0 on success).
//
// Thread safety: the helpers keep no state; a UniqueFd or DirectoryLock is
// owned by one thread. A DirectoryLock is an flock() on the directory, so it
// excludes other processes and other DirectoryLocks of this process.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gm::native {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  // Closes the descriptor; the os code of a failed close (a late write error).
  int reset();

 private:
  int fd_ = -1;
};

// Holds an exclusive flock() on a directory for its lifetime; waits for it,
// or, told not to, fails at once when another holder has it.
class DirectoryLock {
 public:
  enum class Wait { Yes, No };
  explicit DirectoryLock(const std::filesystem::path& dir, Wait wait = Wait::Yes);
  // 0 when the lock is held, else the os code of the failure.
  int status() const { return status_; }
  // False once another process has removed the directory: what is written
  // into it then is lost with it.
  bool stillLinked() const;

 private:
  UniqueFd fd_;
  int status_ = 0;
};

// Reads a whole file into `out`.
int readWholeFile(const std::filesystem::path& file, std::string& out);

// Replaces `file` with `content` so that readers see the old or the new file,
// never a part: a temporary file beside it is written, flushed to disk and
// renamed over it; the directory is then flushed where the file system
// allows it.
int replaceFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace gm::native
