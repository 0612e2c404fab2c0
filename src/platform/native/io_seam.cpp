#include "platform/native/io_seam.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace gm::native {
namespace {

// The one installed seam of the process (null in the program). A call
// through it holds the mutex shared, and a seam is put in or taken out
// under it held exclusively: a seam is never called once its scope has
// ended, from whatever thread (the lease reaper's calls may be under way
// then).
std::atomic<IoSeam*> installed{nullptr};
std::shared_mutex calls;

}  // namespace

ScopedIoSeam::ScopedIoSeam(IoSeam& seam) {
  const std::unique_lock lock(calls);
  previous_ = installed.exchange(&seam);
}

ScopedIoSeam::~ScopedIoSeam() {
  const std::unique_lock lock(calls);
  installed.store(previous_);
}

int seamCheck(const IoRequest& request, std::size_t& allowed) {
  if (installed.load(std::memory_order_acquire) == nullptr) return 0;
  const std::shared_lock lock(calls);
  IoSeam* seam = installed.load(std::memory_order_acquire);
  return seam ? seam->before(request, allowed) : 0;
}

int seamCheck(const IoRequest& request) {
  std::size_t allowed = request.length;
  return seamCheck(request, allowed);
}

}  // namespace gm::native
