/*
 * Opens, reads, writes and locks files through descriptors and turns failures into an IoStatus
 * that names the file. Opening and creating first close what `out` held, then get a descriptor,
 * take the whole-file lock and only then store descriptor and path, so a refused lock leaves `out`
 * closed. Reads, writes and locks ask seamCheck beforehand, and its non-zero answer is handled as
 * the errno of the call it replaces. Range locks are set and released in rangeLock, and
 * ScopedRangeLock ties one to a scope.
 */
#include "platform/native/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/native/io_seam.h"
#include "platform/native/os_error.h"

namespace gm::native {
namespace {

void closeDescriptor(int fd, std::string_view path) {
  // The seam's answer is dropped here, so the descriptor is released whatever it says.
  seamCheck({IoCall::Close, path});
  ::close(fd);
}

int shareOperation(File::Share share) { return share == File::Share::Exclusive ? LOCK_EX : LOCK_SH; }

// Takes the share lock of a newly opened descriptor; closes it on failure.
IoStatus takeShareLock(int fd, File::Share share, const std::string& path) {
  if (share == File::Share::Unlocked) return {};
  int err = seamCheck({IoCall::Lock, path});
  // LOCK_NB makes a conflict return at once as EWOULDBLOCK, which becomes the sharing violation
  // below; other errors keep their own code.
  if (err == 0 && ::flock(fd, shareOperation(share) | LOCK_NB) == 0) return {};
  // errno is saved before the descriptor is closed, because closing may change it. The caller must
  // not close fd again after a failure.
  if (err == 0) err = errno;
  closeDescriptor(fd, path);
  if (err != EWOULDBLOCK) return IoStatus::fromErrno(err, path, "open");
  return IoStatus{kOsSharingViolation, "open " + path + ": in use by another process"};
}

// open(2) through the seam; -1 with errno set on failure.
int openDescriptor(const std::string& path, int flags, IoCall call) {
  if (const int err = seamCheck({call, path})) {
    errno = err;
    return -1;
  }
  // The mode counts only with O_CREAT, and the umask takes bits from it: 0666 under umask 022
  // gives 0644.
  return ::open(path.c_str(), flags, 0666);
}

}  // namespace

IoStatus IoStatus::fromErrno(int err, const std::string& path, const char* what) {
  IoStatus s;
  s.osCode = osCodeFromErrno(err);
  s.message = std::string(what) + " " + path + ": " + std::strerror(err);
  return s;
}

File::~File() { close(); }

// The source is left with -1, so its destructor does not close the descriptor that moved here.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the file it is meant to keep.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

void File::close() {
  if (fd_ >= 0) closeDescriptor(fd_, path_);
  // Makes a second close, or the destructor after a close, do nothing; the old number may by then
  // belong to another file. The path is kept.
  fd_ = -1;
}

// Changes only the name used in messages and seam calls. The descriptor follows the file through a
// rename by itself.
void File::renamed(std::string path) { path_ = std::move(path); }

IoStatus File::open(const std::string& path, Access access, Share share, File& out) {
  out.close();
  const int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  const int fd = openDescriptor(path, flags, IoCall::Open);
  if (fd < 0) return IoStatus::fromErrno(errno, path, "open");
  if (IoStatus s = takeShareLock(fd, share, path); !s.ok()) return s;
  out.fd_ = fd;
  out.path_ = path;
  return {};
}

IoStatus File::create(const std::string& path, Share share, bool mustNotExist, File& out) {
  out.close();
  // O_TRUNC is left out on purpose: it would empty a file that another process holds before the
  // share lock could be refused.
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (mustNotExist ? O_EXCL : 0);
  const int fd = openDescriptor(path, flags, IoCall::Create);
  if (fd < 0) return IoStatus::fromErrno(errno, path, "create");
  if (IoStatus s = takeShareLock(fd, share, path); !s.ok()) return s;
  out.fd_ = fd;
  out.path_ = path;
  if (!mustNotExist) return out.truncate(0);
  return {};
}

IoStatus File::createTemporary(const std::string& beside, const std::string& extension, File& out) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Drawn afresh each time: forked processes share no generator state.
  std::random_device random;
  const std::size_t slash = beside.find_last_of('/');
  const std::string directory = slash == std::string::npos ? std::string() : beside.substr(0, slash + 1);
  IoStatus status;
  // Only a name already taken leads to another draw; any other failure ends the search. After 100
  // collisions the last kOsFileExists is returned.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = directory + "$";
    // sizeof counts the closing NUL, so the remainder is taken by 36 and the NUL is never drawn.
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    status = create(name + extension, Share::Exclusive, true, out);
    if (status.osCode == kOsFileExists) continue;
    if (!status.ok()) return status;
    struct stat st {};
    // Copying the permissions is a best effort: when `beside` does not exist, the file keeps those
    // it was created with.
    if (seamCheck({IoCall::Stat, beside}) == 0 && ::stat(beside.c_str(), &st) == 0) ::fchmod(out.fd_, st.st_mode & 07777);
    return status;
  }
  return status;
}

IoStatus File::readAt(std::uint64_t offset, void* buffer, std::size_t n, std::size_t& got) const {
  got = 0;
  auto* p = static_cast<char*>(buffer);
  // One pread may give less than asked, so reading goes on until n bytes or the end. With n = 100
  // and 60 bytes left, the first call gives 60, the next 0, and the result is success with got =
  // 60. After an error, got holds what was read before it.
  while (got < n) {
    if (const int err = seamCheck({IoCall::Read, path_, {}, offset + got, n - got}))
      return IoStatus::fromErrno(err, path_, "read");
    const ssize_t r = ::pread(fd_, p + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return IoStatus::fromErrno(errno, path_, "read");
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return {};
}

IoStatus File::readOnceAt(std::uint64_t offset, void* buffer, std::size_t n, std::size_t& got) const {
  got = 0;
  // Repeats only when a signal interrupted the call; a short count is passed on as it is.
  for (;;) {
    if (const int err = seamCheck({IoCall::Read, path_, {}, offset, n})) return IoStatus::fromErrno(err, path_, "read");
    const ssize_t r = ::pread(fd_, buffer, n, static_cast<off_t>(offset));
    if (r >= 0) {
      got = static_cast<std::size_t>(r);
      return {};
    }
    if (errno != EINTR) return IoStatus::fromErrno(errno, path_, "read");
  }
}

IoStatus File::readExactAt(std::uint64_t offset, void* buffer, std::size_t n) const {
  std::size_t got = 0;
  IoStatus s = readAt(offset, buffer, n, got);
  // readAt treats the end of the file as success, so a shortfall has to be recognised by the
  // count.
  if (s.ok() && got != n) {
    s.osCode = kOsReadFault;
    s.message = "read " + path_ + ": unexpected end of file";
  }
  return s;
}

IoStatus File::writeAt(std::uint64_t offset, const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < n) {
    // seamCheck may lower this when it reports a failure. With 100 bytes to go and allowed set to
    // 30, 30 bytes reach the file before the error is returned.
    std::size_t allowed = n - done;
    if (const int err = seamCheck({IoCall::Write, path_, {}, offset + done, n - done}, allowed)) {
      // The seam lets a part through before the failure (a disk that fills).
      if (allowed > 0 && allowed < n - done) ::pwrite(fd_, p + done, allowed, static_cast<off_t>(offset + done));
      return IoStatus::fromErrno(err, path_, "write");
    }
    const ssize_t w = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return IoStatus::fromErrno(errno, path_, "write");
    }
    // Zero bytes written is reported as a full disk; going round again could loop for ever.
    if (w == 0) return IoStatus::fromErrno(ENOSPC, path_, "write");
    done += static_cast<std::size_t>(w);
  }
  return {};
}

IoStatus File::size(std::uint64_t& out) const {
  struct stat st {};
  if (const int err = seamCheck({IoCall::Stat, path_})) return IoStatus::fromErrno(err, path_, "stat");
  if (::fstat(fd_, &st) != 0) return IoStatus::fromErrno(errno, path_, "stat");
  out = static_cast<std::uint64_t>(st.st_size);
  return {};
}

IoStatus File::linked(bool& out) const {
  struct stat st {};
  if (const int err = seamCheck({IoCall::Stat, path_})) return IoStatus::fromErrno(err, path_, "stat");
  if (::fstat(fd_, &st) != 0) return IoStatus::fromErrno(errno, path_, "stat");
  // The link count falls to 0 when the last name is removed, though the open descriptor still
  // works. Another hard link keeps it above 0.
  out = st.st_nlink > 0;
  return {};
}

IoStatus File::truncate(std::uint64_t length) {
  if (const int err = seamCheck({IoCall::Truncate, path_, {}, length}))
    return IoStatus::fromErrno(err, path_, "truncate");
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return IoStatus::fromErrno(errno, path_, "truncate");
  return {};
}

IoStatus File::sync() {
  if (const int err = seamCheck({IoCall::Sync, path_})) return IoStatus::fromErrno(err, path_, "sync");
  // fdatasync flushes the contents and the metadata needed to read them back, such as the size. A
  // new or changed name needs a sync of its directory as well.
  if (::fdatasync(fd_) != 0) return IoStatus::fromErrno(errno, path_, "sync");
  return {};
}

// Sets, converts or, with F_UNLCK, releases a lock on the range. A length of 0 reaches to the end
// of the file however far it grows. A write lock needs a descriptor open for writing.
IoStatus File::rangeLock(std::uint64_t offset, std::uint64_t length, short type, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required for open-file-description locks
  for (;;) {
    int err = seamCheck({IoCall::Lock, path_, {}, offset});
    if (err == 0 && ::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return {};
    if (err == 0) err = errno;
    if (err == EINTR) continue;
    IoStatus s = IoStatus::fromErrno(err, path_, "lock");
    // The system may report a conflict as either error; both become the one code callers test for,
    // while the message keeps the system's text.
    if (err == EAGAIN || err == EACCES) s.osCode = kOsLockViolation;
    return s;
  }
}

IoStatus File::lockedElsewhere(std::uint64_t offset, std::uint64_t length, bool& locked) const {
  struct flock fl {};
  // Probing as a writer finds read locks as well as write locks. Locks of this same open file do
  // not conflict and are not reported.
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  if (const int err = seamCheck({IoCall::Lock, path_, {}, offset})) return IoStatus::fromErrno(err, path_, "lock");
  if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return IoStatus::fromErrno(errno, path_, "lock");
  // The call overwrites fl with a conflicting lock, or sets only the type to F_UNLCK when the
  // range is free.
  locked = fl.l_type != F_UNLCK;
  return {};
}

IoStatus File::tryLock(std::uint64_t offset, std::uint64_t length, LockKind kind) {
  return rangeLock(offset, length, kind == LockKind::Write ? F_WRLCK : F_RDLCK, false);
}

IoStatus File::lock(std::uint64_t offset, std::uint64_t length, LockKind kind) {
  return rangeLock(offset, length, kind == LockKind::Write ? F_WRLCK : F_RDLCK, true);
}

IoStatus File::unlock(std::uint64_t offset, std::uint64_t length) { return rangeLock(offset, length, F_UNLCK, false); }

ScopedRangeLock::ScopedRangeLock(File& file, std::uint64_t offset, std::uint64_t length, File::LockKind kind)
    : file_(file), offset_(offset), length_(length), status_(file.lock(offset, length, kind)) {}

ScopedRangeLock::~ScopedRangeLock() {
  // Released only if it was obtained. Locks are not counted, so an inner scope over the same range
  // of the same File ends the outer scope's lock too.
  if (status_.ok()) file_.unlock(offset_, length_);
}

}  // namespace gm::native
