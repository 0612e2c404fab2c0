/*
 * Serves reads and small stores of an open file from a shared mapping. attach checks the file
 * system and makes the first map; read and store then go through reaches, which maps the file anew
 * when it has outgrown the map, before they touch base_. A false from read, or stored left false
 * with an ok status, sends the caller to ordinary file calls. A new map moves base_, so a pointer
 * into the map must not be kept across calls.
 */
#include "platform/native/file_map.h"

#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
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

// Rounds up to whole pages: a file of 3,000,000 bytes wants 6,000,000, which with pages of 4096
// becomes 1465 pages or 6,000,640 bytes.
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

// The source is left empty, so its destructor does not unmap the memory that now belongs here.
FileMap::FileMap(FileMap&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      writable_(std::exchange(other.writable_, false)),
      sizeLimit_(std::exchange(other.sizeLimit_, 0)) {}

FileMap& FileMap::operator=(FileMap&& other) noexcept {
  if (this != &other) {
    reset();
    base_ = std::exchange(other.base_, nullptr);
    length_ = std::exchange(other.length_, 0);
    writable_ = std::exchange(other.writable_, false);
    sizeLimit_ = std::exchange(other.sizeLimit_, 0);
  }
  return *this;
}

void FileMap::attach(const File& file, bool writable) {
  reset();
  // Set before map() runs, which chooses the page protection from it.
  writable_ = writable;
  if (struct rlimit limit {}; writable_ && ::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
    sizeLimit_ = limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<std::uint64_t>::max()
                                                 : static_cast<std::uint64_t>(limit.rlim_cur);
  }
  struct statfs where {};
  // A return from here on leaves base_ null, which makes read and store decline.
  if (seamCheck({IoCall::Stat, file.path()}) != 0 || ::fstatfs(file.fd_, &where) != 0) return;
  if (!sharesOnePageCache(static_cast<std::int64_t>(where.f_type))) return;
  std::uint64_t size = 0;
  if (!file.size(size).ok()) return;
  map(file, mapLengthFor(size));
}

void FileMap::reset() {
  if (base_ != nullptr) ::munmap(base_, length_);
  base_ = nullptr;
  length_ = 0;
}

bool FileMap::map(const File& file, std::size_t length) {
  const int protection = writable_ ? PROT_READ | PROT_WRITE : PROT_READ;
  // The new map is made before the old one is dropped, so a failed mmap leaves the old map in use.
  void* const mapped = ::mmap(nullptr, length, protection, MAP_SHARED, file.fd_, 0);
  if (mapped == MAP_FAILED) return false;
  if (base_ != nullptr) ::munmap(base_, length_);
  base_ = static_cast<char*>(mapped);
  length_ = length;
  return true;
}

bool FileMap::reaches(const File& file, std::uint64_t offset, std::size_t n) {
  if (base_ == nullptr) return false;
  // A range inside the map costs no system call. Beyond it the file's size is asked for, and
  // mapping anew happens when the file now holds the whole range.
  if (offset + n <= length_) return true;
  std::uint64_t size = 0;
  return file.size(size).ok() && offset + n <= size && map(file, mapLengthFor(size));
}

bool FileMap::read(const File& file, std::uint64_t offset, void* out, std::size_t n) {
  // The order matters: reaches may replace base_, and && computes the address after that.
  return reaches(file, offset, n) && copyFromMap(out, base_ + offset, n);
}

IoStatus FileMap::store(File& file, std::uint64_t offset, const void* bytes, bool& stored) {
  stored = false;
  // The kernel does not apply the file-size limit to stores into a mapping, so it is compared
  // here. These tests come before the seam is asked, so a store declined here is not shown to it
  // as a write.
  if (!kWholeStores || !writable_ || offset + kWholeStoreBytes > sizeLimit_ || !reaches(file, offset, kWholeStoreBytes))
    return {};
  std::size_t allowed = kWholeStoreBytes;
  if (const int error = seamCheck({IoCall::Write, file.path(), {}, offset, kWholeStoreBytes, true}, allowed);
      error != 0) {
    return IoStatus::fromErrno(error, file.path(), "write");
  }
  stored = storeIntoMap(base_ + offset, bytes);
  return {};
}

}  // namespace gm::native
