// The parameter store of a data directory (the family files in it) held
// against every other writer: the writer holds it from the moment it reads
// the files again until its write is done, so no other session's write falls
// between. A writer the user waits on takes it without waiting (a directory
// held elsewhere leaves the lock not held and the writer writes nothing); a
// writer that must finish what it began (a close) waits for the short hold
// of the other writers.
//
// Directories in Windows form (host_path.h); an empty directory (the set has
// no such class) has nothing to hold and counts as held.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gm::native {
class DirectoryLock;
}

namespace gm::session {

class ParameterStoreLock {
 public:
  enum class Wait { Yes, No };
  // Every distinct directory of the list held, or none.
  ParameterStoreLock(const std::vector<std::string>& directories, Wait wait);
  ~ParameterStoreLock();
  ParameterStoreLock(const ParameterStoreLock&) = delete;
  ParameterStoreLock& operator=(const ParameterStoreLock&) = delete;

  bool held() const { return held_; }

 private:
  std::vector<std::unique_ptr<native::DirectoryLock>> locks_;
  bool held_ = true;
};

// The text told when the store is held elsewhere.
inline constexpr const char* kParameterStoreHeld = "Parametry zapisuje inny użytkownik - nic nie zapisano!";

}  // namespace gm::session
