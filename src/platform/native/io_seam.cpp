#include "platform/native/io_seam.h"

#include <atomic>

namespace gm::native {
namespace {

// The one installed seam of the process (null in the program).
std::atomic<IoSeam*> installed{nullptr};

}  // namespace

ScopedIoSeam::ScopedIoSeam(IoSeam& seam) : previous_(installed.exchange(&seam)) {}

ScopedIoSeam::~ScopedIoSeam() { installed.store(previous_); }

int seamCheck(const IoRequest& request, std::size_t& allowed) {
  IoSeam* seam = installed.load(std::memory_order_acquire);
  return seam ? seam->before(request, allowed) : 0;
}

int seamCheck(const IoRequest& request) {
  std::size_t allowed = request.length;
  return seamCheck(request, allowed);
}

}  // namespace gm::native
