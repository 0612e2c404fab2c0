#include "platform/xbase/context.h"

#include "platform/xbase/expression.h"

namespace gm::xbase {
namespace {
thread_local Context* current = nullptr;
}

Context::Context() = default;
Context::~Context() = default;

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
