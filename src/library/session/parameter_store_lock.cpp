/*
 * Locks each distinct directory in sorted path order, keeping either all the locks or none until
 * the object is destroyed.
 */
#include "library/session/parameter_store_lock.h"

#include <algorithm>
#include <string>

#include "library/catalogue/host_path.h"
#include "platform/native/posix_file.h"

namespace gm::session {

ParameterStoreLock::ParameterStoreLock(const std::vector<std::string>& directories, Wait wait) {
  std::vector<std::string> paths;
  for (const std::string& directory : directories)
    if (!directory.empty()) paths.push_back(catalogue::hostPath(directory));
  // A common order keeps two waiting writers from each holding what the other needs; sorting also
  // makes duplicates adjacent, as std::unique requires.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  for (const std::string& path : paths) {
    auto lock = std::make_unique<native::DirectoryLock>(
        path, wait == Wait::Yes ? native::DirectoryLock::Wait::Yes : native::DirectoryLock::Wait::No);
    if (lock->status() != 0) {
      // Dropping the locks already taken frees those directories at once.
      locks_.clear();
      held_ = false;
      return;
    }
    locks_.push_back(std::move(lock));
  }
}

// Defined here because the header only forward-declares DirectoryLock, and unique_ptr needs the
// complete type to delete it.
ParameterStoreLock::~ParameterStoreLock() = default;

}  // namespace gm::session
