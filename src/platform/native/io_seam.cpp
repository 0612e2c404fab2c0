#include "platform/native/io_seam.h"

#include <atomic>
#include <thread>

namespace gm::native {
namespace {

// The one installed seam of the process (null in the program), and the
// calls under way through a seam: a call counts itself before it looks
// for the seam, and the end of a scope waits, once its seam is out, until
// none is under way - a seam is never called once its scope has ended,
// from whatever thread (the lease reaper's calls may be under way then).
std::atomic<IoSeam*> installed{nullptr};
std::atomic<unsigned> callsUnderWay{0};

class CallUnderWay {
 public:
  CallUnderWay() { callsUnderWay.fetch_add(1); }
  ~CallUnderWay() { callsUnderWay.fetch_sub(1, std::memory_order_release); }
  CallUnderWay(const CallUnderWay&) = delete;
  CallUnderWay& operator=(const CallUnderWay&) = delete;
};

}  // namespace

ScopedIoSeam::ScopedIoSeam(IoSeam& seam) : previous_(installed.exchange(&seam)) {}

ScopedIoSeam::~ScopedIoSeam() {
  installed.store(previous_);
  while (callsUnderWay.load() != 0) std::this_thread::yield();
}

int seamCheck(const IoRequest& request, std::size_t& allowed) {
  if (installed.load(std::memory_order_acquire) == nullptr) return 0;
  const CallUnderWay counted;
  IoSeam* const seam = installed.load();
  return seam ? seam->before(request, allowed) : 0;
}

int seamCheck(const IoRequest& request) {
  std::size_t allowed = request.length;
  return seamCheck(request, allowed);
}

}  // namespace gm::native
