// An open file of the operating system, the one boundary through which the
// table engine and the other platform pieces read, write and lock files.
//
// Sharing: an open takes a whole-file flock(2) lock without waiting -
// shared (LOCK_SH) for a shared open, exclusive (LOCK_EX) for an exclusive
// one - as xBase engines on POSIX do, so an open that conflicts with another
// process's open fails with kOsSharingViolation (32).
//
// Byte-range locks are open-file-description locks (F_OFD_SETLK): they
// belong to this open file, conflict with other descriptions' locks and with
// classic fcntl locks of other programs, and do not vanish when some other
// descriptor of the same file is closed. They exclude other processes and
// other File objects of this process alike.
//
// A File is owned by one object and moved, never copied; closing releases
// every lock it holds. Not thread-safe: one thread uses a File at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gm::native {

// The outcome of an operation: kOsOk, or an operating-system code
// (os_error.h) with a message naming the file.
struct IoStatus {
  int osCode = 0;
  std::string message;
  bool ok() const { return osCode == 0; }
  static IoStatus fromErrno(int err, const std::string& path, const char* what);
};

class File {
 public:
  enum class Access { ReadOnly, ReadWrite };
  enum class Share { Shared, Exclusive, Unlocked };
  enum class LockKind { Read, Write };

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file.
  static IoStatus open(const std::string& path, Access access, Share share, File& out);
  // Creates a file (read-write). With `mustNotExist` an existing file is an
  // error (kOsFileExists), so two processes can never both create one name;
  // otherwise an existing file is truncated once the share lock is held.
  static IoStatus create(const std::string& path, Share share, bool mustNotExist, File& out);
  // Creates a file of a fresh name in the directory of `beside` ("$", six
  // letters and digits, then `extension`), opened exclusively, with the
  // permissions of `beside` when that exists: the new contents of a file
  // are written there and renamed over it.
  static IoStatus createTemporary(const std::string& beside, const std::string& extension, File& out);

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Records the file's new name after a rename.
  void renamed(std::string path);

  // Reads up to n bytes at the offset; `got` receives the count (less only
  // at the end of the file).
  IoStatus readAt(std::uint64_t offset, void* buffer, std::size_t n, std::size_t& got) const;
  // Reads exactly n bytes; fewer is an error (kOsReadFault).
  IoStatus readExactAt(std::uint64_t offset, void* buffer, std::size_t n) const;
  // One read of up to n bytes: `got` receives what the system gave, all
  // the file holds there when the file ends within the n bytes (a regular
  // file gives no less), without a second call to learn of the end.
  IoStatus readOnceAt(std::uint64_t offset, void* buffer, std::size_t n, std::size_t& got) const;
  // Writes all n bytes; a short write is an error, never a success.
  IoStatus writeAt(std::uint64_t offset, const void* data, std::size_t n);
  IoStatus size(std::uint64_t& out) const;
  // Copies up to n bytes of `source` at the offset to the same offset of
  // this file within the kernel (copy_file_range, or reads and writes where
  // the file system cannot); `copied` receives the count (less only at the
  // end of `source`). Seen by the seam as a read and a write.
  // (file_range_copy.cpp)
  IoStatus copyFrom(const File& source, std::uint64_t offset, std::size_t n, std::size_t& copied);
  // Whether the file still has a name (it was not removed since the open).
  IoStatus linked(bool& out) const;
  IoStatus truncate(std::uint64_t length);
  IoStatus sync();

  // Takes a byte-range lock without waiting; a conflict gives
  // kOsLockViolation (33).
  IoStatus tryLock(std::uint64_t offset, std::uint64_t length, LockKind kind);
  // Takes a byte-range lock, waiting for it (for short critical sections).
  IoStatus lock(std::uint64_t offset, std::uint64_t length, LockKind kind);
  IoStatus unlock(std::uint64_t offset, std::uint64_t length);
  // Whether another open file holds a lock that a write lock of the range
  // would conflict with (the lock is not taken).
  IoStatus lockedElsewhere(std::uint64_t offset, std::uint64_t length, bool& locked) const;

  void close();

 private:
  friend class FileMap;
  IoStatus rangeLock(std::uint64_t offset, std::uint64_t length, short type, bool wait);
  int fd_ = -1;
  std::string path_;
};

// Holds a byte-range lock for a scope (waiting for it); releases it at the
// end. Check ok() after construction.
class ScopedRangeLock {
 public:
  ScopedRangeLock(File& file, std::uint64_t offset, std::uint64_t length, File::LockKind kind);
  ~ScopedRangeLock();
  ScopedRangeLock(const ScopedRangeLock&) = delete;
  ScopedRangeLock& operator=(const ScopedRangeLock&) = delete;
  const IoStatus& status() const { return status_; }
  bool ok() const { return status_.ok(); }

 private:
  File& file_;
  std::uint64_t offset_, length_;
  IoStatus status_;
};

}  // namespace gm::native
