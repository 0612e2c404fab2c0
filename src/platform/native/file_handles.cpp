/*
 * Opening or creating resolves the name to a path, makes a File and hands it to adopt, which
 * numbers it; read, write, seek and close reach it again through find. Transfers name their offset
 * explicitly, so the position is kept in the table and moves after a transfer has succeeded.
 * Failures come back as -1, 0, false or an empty string, with the reason left in lastError_.
 */
#include "platform/native/file_handles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/xbase/context.h"

namespace gm::native {
namespace {

constexpr int kAccessBits = 0x03;
constexpr int kShareBits = 0x70;

// Mode 18 (exclusive, read) gives 18 & 0x70 = 16, so an exclusive lock; share bits not listed,
// such as 80, take no lock.
File::Share shareOf(int mode) {
  switch (mode & kShareBits) {
    case kShareExclusive:
    case kShareDenyRead: return File::Share::Exclusive;
    case kShareDenyWrite: return File::Share::Shared;
    default: return File::Share::Unlocked;
  }
}

std::string resolved(std::string_view name) { return resolveCaseInsensitive(fileNameArg(name)); }

int codeOf(const std::error_code& ec) { return ec ? osCodeFromErrno(ec.value()) : kOsOk; }

}  // namespace

std::string fileNameArg(std::string_view name) {
  const std::size_t end = name.find_last_not_of(' ');
  return std::string(name.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

FileHandles& FileHandles::current() { return xbase::context().extension<FileHandles>(); }

bool FileHandles::note(const IoStatus& status) {
  lastError_ = status.osCode;
  return status.ok();
}

// Counts up from 1 to the first free number: with 1 and 3 in use the next handle is 2, so the
// number of a closed file is given out again.
int FileHandles::adopt(File file) {
  int handle = 1;
  while (files_.count(handle)) ++handle;
  files_.emplace(handle, OpenFile{std::move(file), 0});
  return handle;
}

FileHandles::OpenFile* FileHandles::find(int handle) {
  auto it = files_.find(handle);
  if (it != files_.end()) return &it->second;
  lastError_ = kOsInvalidHandle;
  return nullptr;
}

int FileHandles::open(std::string_view name, int mode) {
  // The two access bits can also spell 3, which is no access mode; it is refused before the file
  // is touched.
  if ((mode & kAccessBits) > kFileReadWrite) {
    lastError_ = kOsInvalidParameter;
    return -1;
  }
  const File::Access access = (mode & kAccessBits) == kFileRead ? File::Access::ReadOnly : File::Access::ReadWrite;
  File file;
  if (!note(File::open(resolved(name), access, shareOf(mode), file))) return -1;
  return adopt(std::move(file));
}

int FileHandles::create(std::string_view name, int attribute) {
  const std::string path = resolved(name);
  File file;
  if (!note(File::create(path, File::Share::Unlocked, false, file))) return -1;
  if (attribute & kAttributeReadOnly) {
    using std::filesystem::perms;
    std::error_code ec;
    // Unix checks permissions when a file is opened, so taking them away here does not stop writes
    // through the file already open.
    std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove, ec);
  }
  return adopt(std::move(file));
}

bool FileHandles::close(int handle) {
  if (!find(handle)) return false;
  files_.erase(handle);
  lastError_ = kOsOk;
  return true;
}

std::string FileHandles::read(int handle, std::size_t n) {
  OpenFile* f = find(handle);
  if (!f) return {};
  std::uint64_t size = 0;
  if (!note(f->file.size(size))) return {};
  // A seek may have left the position past the end, where the unsigned subtraction would wrap.
  // With size 10, position 8 and n 5, 2 bytes are available; a huge n allocates no more than the
  // file holds.
  const std::uint64_t available = size > f->position ? size - f->position : 0;
  std::string data(static_cast<std::size_t>(std::min<std::uint64_t>(n, available)), '\0');
  std::size_t got = 0;
  if (!note(f->file.readAt(f->position, data.data(), data.size(), got))) return {};
  data.resize(got);
  f->position += got;
  return data;
}

std::size_t FileHandles::write(int handle, std::string_view data) {
  OpenFile* f = find(handle);
  // Writing empty data also returns 0, so lastError_ is what tells it from a failure.
  if (!f || !note(f->file.writeAt(f->position, data.data(), data.size()))) return 0;
  f->position += data.size();
  return data.size();
}

std::int64_t FileHandles::seek(int handle, std::int64_t offset, SeekOrigin origin) {
  OpenFile* f = find(handle);
  if (!f) return -1;
  std::int64_t base = 0;
  if (origin == SeekOrigin::Current) base = static_cast<std::int64_t>(f->position);
  if (origin == SeekOrigin::End) {
    std::uint64_t size = 0;
    if (!note(f->file.size(size))) return -1;
    base = static_cast<std::int64_t>(size);
  }
  // With base 10, offset -10 gives position 0 and -11 is refused. The file's size is no upper
  // bound: a position past the end is accepted.
  if (offset < -base) {
    lastError_ = kOsInvalidParameter;
    return -1;
  }
  f->position = static_cast<std::uint64_t>(base + offset);
  lastError_ = kOsOk;
  return static_cast<std::int64_t>(f->position);
}

bool FileHandles::erase(std::string_view name) {
  std::error_code ec;
  const bool removed = std::filesystem::remove(resolved(name), ec);
  // remove returns false without an error when nothing had that name, so this case gets its code
  // here.
  lastError_ = ec ? codeOf(ec) : (removed ? kOsOk : kOsFileNotFound);
  return lastError_ == kOsOk;
}

bool FileHandles::rename(std::string_view from, std::string_view to) {
  const std::string target = resolved(to);
  std::error_code ec;
  // A POSIX rename replaces an existing target silently, hence the look beforehand. The target is
  // already resolved, so a name that differs from an existing one in case alone counts as taken.
  if (std::filesystem::exists(target, ec)) {
    lastError_ = kOsAccessDenied;
    return false;
  }
  std::filesystem::rename(resolved(from), target, ec);
  lastError_ = codeOf(ec);
  return !ec;
}

}  // namespace gm::native
