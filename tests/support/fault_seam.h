// A seam of the OS boundary (native/io_seam.h) for tests, in the spirit of
// a fault-injecting environment: it fails chosen system calls, fills the
// disk, or kills the process at a chosen call, so that tests reach the
// failures and the crash states of file code deterministically.
//
// Install it with native::ScopedIoSeam. Thread-safe (index builds call it
// from their threads).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/native/io_seam.h"

namespace gm::testing {

class FaultSeam final : public native::IoSeam {
 public:
  // The n-th call (1-based, counted from now) of that kind whose path (or
  // new name) holds `pathPart` fails with `error`; with `andLater` every
  // later one as well.
  void failCall(native::IoCall call, int n, int error, std::string pathPart = {}, bool andLater = false);
  // The disk has room for `bytes` more bytes: writes over bytes a file has
  // succeed, and a write that needs more room than is left writes what
  // fits and fails with ENOSPC.
  void fillDiskAfter(std::uint64_t bytes);
  // The process is killed (SIGKILL) just before its n-th call from now.
  void killAt(std::uint64_t n);
  // The process is killed (SIGKILL) just before the call that follows the
  // first call of that kind whose path (or new name) holds `pathPart`: a
  // moment named by what the program has done, whatever threads of its own
  // (index builds) made other calls meanwhile.
  void killAfter(native::IoCall call, std::string pathPart);
  // Calls seen since the seam was made (or reset).
  std::uint64_t calls() const;
  // Those of that kind whose path holds `pathPart`.
  std::uint64_t calls(native::IoCall call, std::string_view pathPart) const;
  void reset();

  int before(const native::IoRequest& request, std::size_t& allowed) override;

 private:
  struct Rule {
    native::IoCall call;
    int remaining;  // calls to let through before failing
    int error;
    std::string pathPart;
    bool andLater;
  };

  mutable std::mutex mutex_;
  std::vector<Rule> rules_;
  std::uint64_t calls_ = 0;
  std::vector<std::pair<native::IoCall, std::string>> seen_;  // each call's kind and path
  std::uint64_t killAt_ = 0;
  std::optional<Rule> killAfter_;
  bool killNext_ = false;
  bool diskLimited_ = false;
  std::uint64_t diskLeft_ = 0;
};

}  // namespace gm::testing
