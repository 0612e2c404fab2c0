#include "platform/native/file_map.h"

#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/native/io_seam.h"
#include "platform/native/map_copy.h"

namespace gm::native {
namespace {

// Local file systems whose files live in the machine's one page cache.
// Overlays are left out: a file opened before its copy-up keeps a map of
// the lower file while pread follows the copy.
// Others (network file systems, FUSE, any not known here) read with pread.
constexpr std::int64_t kLocalFileSystems[] = {
    EXT4_SUPER_MAGIC,  // ext2, ext3 and ext4 share the magic
    XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC, F2FS_SUPER_MAGIC, TMPFS_MAGIC, RAMFS_MAGIC,
};

// The smallest map: small tables grow by appends without a new map.
constexpr std::size_t kLeastMap = std::size_t{1} << 20;

std::size_t mapLengthFor(std::uint64_t fileSize) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t wanted = std::max(kLeastMap, static_cast<std::size_t>(fileSize) * 2);
  return (wanted + page - 1) / page * page;
}

}  // namespace

bool sharesOnePageCache(std::int64_t fileSystemType) {
  return std::find(std::begin(kLocalFileSystems), std::end(kLocalFileSystems), fileSystemType) !=
         std::end(kLocalFileSystems);
}

FileMap::FileMap(FileMap&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      writable_(std::exchange(other.writable_, false)),
      writing_(std::exchange(other.writing_, false)),
      fileLength_(std::exchange(other.fileLength_, 0)) {}

FileMap& FileMap::operator=(FileMap&& other) noexcept {
  if (this != &other) {
    reset();
    base_ = std::exchange(other.base_, nullptr);
    length_ = std::exchange(other.length_, 0);
    writable_ = std::exchange(other.writable_, false);
    writing_ = std::exchange(other.writing_, false);
    fileLength_ = std::exchange(other.fileLength_, 0);
  }
  return *this;
}

void FileMap::attach(const File& file) {
  reset();
  struct statfs where {};
  if (seamCheck({IoCall::Stat, file.path()}) != 0 || ::fstatfs(file.fd_, &where) != 0) return;
  if (!sharesOnePageCache(static_cast<std::int64_t>(where.f_type))) return;
  std::uint64_t size = 0;
  if (!file.size(size).ok()) return;
  writable_ = file.writable();
  if (map(file, mapLengthFor(size))) fileLength_ = size;
}

void FileMap::reset() {
  if (base_ != nullptr) ::munmap(base_, length_);
  base_ = nullptr;
  length_ = 0;
  writable_ = false;
  writing_ = false;
  fileLength_ = 0;
}

bool FileMap::map(const File& file, std::size_t length) {
  const int protection = writing_ ? PROT_READ | PROT_WRITE : PROT_READ;
  void* const mapped = ::mmap(nullptr, length, protection, MAP_SHARED, file.fd_, 0);
  if (mapped == MAP_FAILED) return false;
  if (base_ != nullptr) ::munmap(base_, length_);
  base_ = static_cast<char*>(mapped);
  length_ = length;
  return true;
}

void FileMap::holds(std::uint64_t end) { fileLength_ = std::max(fileLength_, end); }

bool FileMap::read(const File& file, std::uint64_t offset, void* out, std::size_t n) {
  if (base_ == nullptr) return false;
  if (offset + n > length_) {
    std::uint64_t size = 0;
    if (!file.size(size).ok() || offset + n > size || !map(file, mapLengthFor(size))) return false;
    fileLength_ = size;
  }
  return copyFromMap(out, base_ + offset, n);
}

IoStatus FileMap::overwrite(File& file, std::uint64_t offset, const void* data, std::size_t n) {
  const std::uint64_t end = offset + n;
  const bool mappable = writable_ && end <= fileLength_ && (end <= length_ || map(file, mapLengthFor(fileLength_))) &&
                        (writing_ || startWriting());
  if (!mappable) return extend(file, offset, data, n);
  std::size_t allowed = n;
  if (const int err = seamCheck({IoCall::Write, file.path(), {}, offset, n, true}, allowed)) {
    // The seam lets a part through before the failure (a disk that fills).
    if (allowed < n) copyToMap(base_ + offset, data, allowed);
    return IoStatus::fromErrno(err, file.path(), "write");
  }
  // A file system that cannot take the bytes (no room for a copy of the
  // block) faults: pwrite then tells why.
  if (!copyToMap(base_ + offset, data, n)) return file.writeAt(offset, data, n);
  return {};
}

// A map is read-only until its first write: reading a read-only map costs
// fewer memory faults (neighbouring pages are mapped with the one read).
bool FileMap::startWriting() {
  if (::mprotect(base_, length_, PROT_READ | PROT_WRITE) != 0) return false;
  writing_ = true;
  return true;
}

IoStatus FileMap::extend(File& file, std::uint64_t offset, const void* data, std::size_t n) {
  IoStatus status = file.writeAt(offset, data, n);
  if (status.ok() && base_ != nullptr) holds(offset + n);
  return status;
}

IoStatus FileMap::truncate(File& file, std::uint64_t length) {
  IoStatus status = file.truncate(length);
  // Whether or not the cut took place, nothing past it is certain now.
  fileLength_ = std::min(fileLength_, length);
  return status;
}

}  // namespace gm::native
