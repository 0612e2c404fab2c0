#include "platform/native/map_copy.h"

#include <csetjmp>
#include <csignal>
#include <cstring>

#include <atomic>

namespace gm::native {
namespace {

struct CopyInProgress {
  const char* begin;
  const char* end;
  sigjmp_buf resume;
};

// The copy this thread is making (volatile: the signal handler reads it).
thread_local CopyInProgress* volatile current = nullptr;

// What SIGBUS did before the handler came; set once, at its installation.
struct sigaction earlier {};

void onBusFault(int signal, siginfo_t* info, void* context) {
  CopyInProgress* const copy = current;
  const auto* address = static_cast<const char*>(info->si_addr);
  if (copy != nullptr && address >= copy->begin && address < copy->end) siglongjmp(copy->resume, 1);
  if ((earlier.sa_flags & SA_SIGINFO) != 0) {
    earlier.sa_sigaction(signal, info, context);
  } else if (earlier.sa_handler != SIG_DFL && earlier.sa_handler != SIG_IGN) {
    earlier.sa_handler(signal);
  } else {
    // The faulting instruction runs again and the fault takes its default
    // course.
    std::signal(SIGBUS, SIG_DFL);
  }
}

bool handlerInstalled() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = onBusFault;
    // Not deferred: the jump out of the handler leaves the signal unblocked.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &earlier) == 0;
  }();
  return installed;
}

}  // namespace

bool copyFromMap(void* out, const void* from, std::size_t n) {
  if (!handlerInstalled()) return false;
  CopyInProgress copy;
  copy.begin = static_cast<const char*>(from);
  copy.end = copy.begin + n;
  current = &copy;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (sigsetjmp(copy.resume, 0) != 0) {
    current = nullptr;
    return false;
  }
  std::memcpy(out, from, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  current = nullptr;
  return true;
}

}  // namespace gm::native
