// A compiled expression as the expression compiler keeps it: the text and
// its evaluation tree. For the compiler's own units (expression.cpp, macro
// and block nodes).
//
// compileCached() answers from the current context's expression cache and
// compiles on a miss; the cache is emptied when it grows past a bound, so
// texts built at run time cannot exhaust memory. Holders of a
// CompiledRef keep the tree alive. One thread per context.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/error.h"
#include "platform/xbase/expr_nodes.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/expression_reads.h"

namespace gm::xbase::expr {

class CompiledExpression final : public Expression {
 public:
  CompiledExpression(std::string text, NodePtr root, bool blockLiteral, NamesRead reads)
      : text_(std::move(text)), root_(std::move(root)), blockLiteral_(blockLiteral), reads_(std::move(reads)) {}
  Value eval() const override { return root_->eval(nullptr); }
  const std::string& text() const override { return text_; }
  const NamesRead& namesRead() const { return reads_; }
  const Node& root() const { return *root_; }
  // Whether the whole text is one block literal "{|..| ..}".
  bool isBlockLiteral() const { return blockLiteral_; }

 private:
  std::string text_;
  NodePtr root_;
  bool blockLiteral_;
  NamesRead reads_;
};
using CompiledRef = std::shared_ptr<const CompiledExpression>;

struct Compiled {
  CompiledRef expression;
  std::optional<Error> error;  // the syntax error when expression is null
};
Compiled compileCached(std::string_view text, bool pure = false);

}  // namespace gm::xbase::expr
