#include "platform/native/map_copy.h"

#include <csetjmp>
#include <csignal>
#include <cstring>

#include <atomic>

namespace gm::native {
namespace {

struct AccessInProgress {
  const char* begin;
  const char* end;
  sigjmp_buf resume;
};

// The access of a map this thread is making (volatile: the signal handler
// reads it).
thread_local AccessInProgress* volatile current = nullptr;

// What SIGBUS did before the handler came; set once, at its installation.
struct sigaction earlier {};

void onBusFault(int signal, siginfo_t* info, void* context) {
  AccessInProgress* const access = current;
  const auto* address = static_cast<const char*>(info->si_addr);
  if (access != nullptr && address >= access->begin && address < access->end) siglongjmp(access->resume, 1);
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

// Runs `access` on n bytes of the map at `mapped` with a fault there
// caught: false when it faulted.
template <typename Access>
bool guarded(const void* mapped, std::size_t n, const Access& access) {
  if (!handlerInstalled()) return false;
  AccessInProgress guard;
  guard.begin = static_cast<const char*>(mapped);
  guard.end = guard.begin + n;
  current = &guard;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (sigsetjmp(guard.resume, 0) != 0) {
    current = nullptr;
    return false;
  }
  access();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  current = nullptr;
  return true;
}

}  // namespace

bool copyFromMap(void* out, const void* from, std::size_t n) {
  return guarded(from, n, [&] { std::memcpy(out, from, n); });
}

bool storeIntoMap(void* to, const void* from) {
#if defined(__x86_64__)
  return guarded(to, kWholeStoreBytes, [&] {
    // One unaligned 16-byte store, written out so that no compiler splits it.
    asm volatile(
        "movdqu (%1), %%xmm0\n\t"
        "movdqu %%xmm0, (%0)"
        :
        : "r"(to), "r"(from)
        : "xmm0", "memory");
  });
#else
  (void)to;
  (void)from;
  return false;
#endif
}

}  // namespace gm::native
