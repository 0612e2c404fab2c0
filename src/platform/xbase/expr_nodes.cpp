/*
 * Turns parsed nodes into assignment targets, limits how deep evaluation may nest, and builds and
 * raises the errors that nodes share.
 */
#include "platform/xbase/expr_nodes.h"

namespace gm::xbase::expr {

TargetPtr asTarget(NodePtr& node) {
  if (auto* target = dynamic_cast<Target*>(node.get())) {
    node.release();
    return TargetPtr(target);
  }
  return nullptr;
}

RecursionGuard::RecursionGuard(int& depth, std::string_view operation) : depth_(depth) {
  constexpr int kMaxDepth = 100;
  // Tested before the increment: a constructor that throws gets no destructor call, so a count
  // raised earlier would never be taken back.
  if (depth_ >= kMaxDepth) fail(makeError(GenCode::Complexity, "Recursion too deep", operation));
  ++depth_;
}

Error noVariable(std::string_view name) {
  Error e = makeError(GenCode::NoVar, "Variable does not exist", name);
  e.subCode = 1003;
  return e;
}

Error syntaxError(std::string_view text, int position) {
  Error e = makeError(GenCode::Syntax, "Syntax error", text);
  e.subCode = 1449;
  e.position = position;
  return e;
}

void fail(Error e) {
  e.canDefault = e.canRetry = e.canSubstitute = false;
  raise(e);
  throw RuntimeError(std::move(e));  // raise() does not return for an error nobody may answer
}

}  // namespace gm::xbase::expr
