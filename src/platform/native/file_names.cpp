/*
 * Finds the real spelling of a path by walking it component by component and searching a directory
 * when the exact spelling is missing, and wraps the system calls that change directory entries.
 * The calls here ask the seam first; an error from it takes the place of the system call's own.
 * fileExists and removeFile resolve the name, while the entry functions take the path literally,
 * so callers of those must resolve beforehand.
 */
#include "platform/native/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/native/io_seam.h"

namespace gm::native {
namespace {

// Follows symbolic links, so a dangling link counts as missing, as does a path that cannot be
// examined.
bool exists(const std::string& path) {
  if (seamCheck({IoCall::Stat, path}) != 0) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of `directory` ("" for the current one) that matches `name`
// without regard to case, or empty.
std::string matchingEntry(const std::string& directory, const std::string& name) {
  const std::string dir = directory.empty() ? "." : directory;
  if (seamCheck({IoCall::List, dir}) != 0) return {};
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return {};
  // When several entries differ in case alone, the first in directory order wins, and that order
  // is not sorted.
  while (const dirent* entry = ::readdir(d.get())) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) return entry->d_name;
  }
  return {};
}

// "DATA/ROB1.DBF" gives "DATA", "/ROB1.DBF" gives "/" and "ROB1.DBF" gives ".", so the result can
// be opened as a directory.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string resolveCaseInsensitive(const std::string& path) {
  if (path.empty() || exists(path)) return path;
  // For "DATA/rob1.dbf" stored as "data/ROB1.DBF", the first round makes this "data/" and the
  // second looks for "rob1.dbf" in there, so lookups use the spelling already corrected.
  std::string resolved = path.front() == '/' ? "/" : "";
  std::size_t start = resolved.size();
  bool matching = true;
  // The bound includes the size so that a trailing slash yields one last empty component; after
  // the last one start is size + 1.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    if (matching && !component.empty() && component != "." && component != ".." &&
        !exists(resolved + component)) {
      std::string found = matchingEntry(resolved, component);
      // Once a component matches nothing, the rest is appended without further lookups.
      matching = !found.empty();
      if (matching) component = std::move(found);
    }
    resolved += component;
    if (end < path.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

std::string withExtension(const std::string& path, const std::string& ext) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "DATA.OLD/ROB1" gains the extension and
  // loses nothing.
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? path.substr(0, dot) : path) + ext;
}

bool fileExists(const std::string& path) { return exists(resolveCaseInsensitive(path)); }

bool exactFileExists(const std::string& path) { return exists(path); }

bool removeFile(const std::string& path) { return removeEntry(resolveCaseInsensitive(path)).ok(); }

IoStatus renameEntry(const std::string& from, const std::string& to) {
  int err = seamCheck({IoCall::Rename, from, to});
  if (err == 0 && ::rename(from.c_str(), to.c_str()) == 0) return {};
  return IoStatus::fromErrno(err ? err : errno, from, "rename");
}

IoStatus removeEntry(const std::string& path) {
  int err = seamCheck({IoCall::Remove, path});
  // Treating a missing entry as success lets a removal be repeated after an interruption.
  if (err == 0 && (::unlink(path.c_str()) == 0 || errno == ENOENT)) return {};
  return IoStatus::fromErrno(err ? err : errno, path, "remove");
}

IoStatus linkEntry(const std::string& existing, const std::string& newName) {
  int err = seamCheck({IoCall::Link, existing, newName});
  // Unlike rename, link fails when the new name exists, so a stale entry has to be removed first.
  if (err == 0 && ::link(existing.c_str(), newName.c_str()) == 0) return {};
  return IoStatus::fromErrno(err ? err : errno, existing, "link");
}

void syncDirectoryOf(const std::string& path) {
  const std::string directory = directoryOf(path);
  if (seamCheck({IoCall::Open, directory}) != 0) return;
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Syncing a file does not by itself put its directory entry on disk; this does, and its result
  // is ignored.
  if (seamCheck({IoCall::Sync, directory}) == 0) ::fsync(fd);
  seamCheck({IoCall::Close, directory});
  ::close(fd);
}

}  // namespace gm::native
