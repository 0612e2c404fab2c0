/*
 * Tests and takes the lock on a data directory through a lock file in it. What counts is whether
 * the file can be opened exclusively, not whether it exists; lockPath first runs the same test,
 * which also clears a leftover file.
 */
#include "library/catalogue/directory_lock.h"

#include "library/catalogue/host_path.h"
#include "platform/native/file.h"
#include "platform/native/file_handles.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

std::string lockFileOf(std::string_view directory) { return std::string(directory) + kDirectoryLockFile; }

}  // namespace

bool isPathFree(std::string_view directory) {
  const std::string path = native::resolveCaseInsensitive(hostPath(lockFileOf(directory)));
  if (!native::fileExists(path)) return true;
  native::File held;
  native::IoStatus status = native::File::open(path, native::File::Access::ReadWrite, native::File::Share::Exclusive, held);
  // A file that vanished between the existence test and this open means the directory is free; any
  // other failure counts as held.
  if (!status.ok()) return status.osCode == native::kOsFileNotFound;
  return native::removeFile(path);
}

PathLock lockPath(std::string_view directory) {
  if (!isPathFree(directory)) return {};
  const std::string file = lockFileOf(directory);
  const std::string path = hostPath(file);
  native::FileHandles& handles = native::FileHandles::current();
  int created = handles.create(path);
  if (created < 0) return {};
  // The creating handle is closed and the file opened again because only the second call asks for
  // the exclusive share that others test.
  handles.close(created);
  int handle = handles.open(path, native::kFileReadWrite | native::kShareExclusive);
  if (handle < 0) return {};
  return {handle, file};
}

void registerDirectoryLockFunctions(xbase::FunctionTable& table) {
  table.add("ISPATHFREE", [](xbase::Args& args) { return xbase::Value(isPathFree(args[0].strOr(""))); },
            xbase::Reach::Program);
  table.add(
      "LOCKPATH",
      [](xbase::Args& args) {
        PathLock lock = lockPath(args[0].strOr(""));
        if (lock.handle < 0) return xbase::Value(false);
        // The handle and file name reach the caller through the second argument, which stays
        // untouched on failure.
        if (args.size() > 1) args.ref(1) = xbase::Value::makeArray({xbase::Value(lock.handle), xbase::Value(lock.file)});
        return xbase::Value(true);
      },
      xbase::Reach::Program);
}

}  // namespace gm::catalogue
