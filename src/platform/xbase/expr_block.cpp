// Code blocks: the literal in a tree, and the block value it makes.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/xbase/expr_nodes.h"

namespace gm::xbase::expr {
namespace {

// What every block value made by one literal shares.
struct BlockCode {
  std::string text;
  int paramCount;
  NodeList body;
  mutable int depth = 0;  // nested calls in progress
};

// A block value: the code and the locals of the block calls it was made in.
// A block without parameters adds no locals of its own.
class CompiledBlock final : public Block {
 public:
  CompiledBlock(std::shared_ptr<const BlockCode> code, EnvRef outer) : code_(std::move(code)), outer_(std::move(outer)) {}

  Value call(std::span<Value> args) const override {
    RecursionGuard guard(code_->depth, "EVAL");
    EnvRef env = outer_;
    if (code_->paramCount > 0) {
      env = std::make_shared<Env>();
      env->locals.resize(code_->paramCount);
      std::copy_n(args.begin(), std::min<std::size_t>(args.size(), code_->paramCount), env->locals.begin());
      env->outer = outer_;
    }
    Value last;
    for (const NodePtr& node : code_->body) last = node->eval(env);
    return last;
  }
  const std::string& text() const override { return code_->text; }

 private:
  std::shared_ptr<const BlockCode> code_;
  EnvRef outer_;
};

class BlockLiteral final : public Node {
 public:
  explicit BlockLiteral(std::shared_ptr<const BlockCode> code) : code_(std::move(code)) {}
  Value eval(const EnvRef& env) const override { return Value(BlockRef(std::make_shared<CompiledBlock>(code_, env))); }

 private:
  std::shared_ptr<const BlockCode> code_;
};

}  // namespace

NodePtr makeBlock(std::string text, int paramCount, NodeList body) {
  auto code = std::make_shared<BlockCode>(BlockCode{std::move(text), paramCount, std::move(body)});
  return std::make_unique<BlockLiteral>(std::move(code));
}

}  // namespace gm::xbase::expr
