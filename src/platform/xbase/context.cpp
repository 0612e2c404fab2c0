#include "platform/xbase/context.h"

#include "platform/xbase/expression.h"

namespace gm::xbase {
namespace {
thread_local Context* current = nullptr;
}

Context::Context() = default;
Context::~Context() {
  // What runs while the extensions end (a table flushed as it closes) must
  // not reach the session's error handler or dialogs: they use extensions
  // that may be gone. Its errors are thrown to the extension that ends.
  handler_ = nullptr;
  dialogs_ = nullptr;
}

Context& context() {
  if (current) return *current;
  thread_local Context fallback;
  return fallback;
}

ContextScope::ContextScope(Context& ctx) : previous_(current) { current = &ctx; }
ContextScope::~ContextScope() { current = previous_; }

Routine::Routine(std::string_view name, int line) : ctx_(context()), frame_(ctx_.memvars) {
  ctx_.callStack_.push_back(CallFrame{std::string(name), line});
}

Routine::~Routine() { ctx_.callStack_.pop_back(); }

}  // namespace gm::xbase
