#include "platform/xbase/program_end.h"

#include <atomic>

namespace gm::xbase {

namespace {

// The pending request: its status and cause, valid while `pending` is set.
std::atomic<bool> pending{false};
std::atomic<int> pendingStatus{0};
std::atomic<ProgramEnd::Cause> pendingCause{ProgramEnd::Cause::Request};

}  // namespace

void endProgram(ProgramEnd end) {
  if (!pending.load()) {
    pendingStatus.store(end.exitStatus);
    pendingCause.store(end.cause);
    pending.store(true);
  }
  throw end;
}

std::optional<ProgramEnd> pendingProgramEnd() {
  if (!pending.load()) return std::nullopt;
  return ProgramEnd{pendingStatus.load(), pendingCause.load()};
}

void clearPendingProgramEnd() { pending.store(false); }

}  // namespace gm::xbase
