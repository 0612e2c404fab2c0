#include "platform/xbase/expression.h"

#include "platform/xbase/context.h"
#include "platform/xbase/expr_compiled.h"
#include "platform/xbase/expr_lexer.h"
#include "platform/xbase/expr_parser.h"

namespace gm::xbase {
namespace expr {
namespace {

constexpr std::size_t kMaxTextLength = 64 * 1024;
constexpr std::size_t kMaxCachedExpressions = 10000;

Compiled compileText(std::string_view text) {
  if (text.size() > kMaxTextLength) return {nullptr, syntaxError(text, static_cast<int>(kMaxTextLength))};
  try {
    ParsedExpression parsed = parse(text);
    return {std::make_shared<CompiledExpression>(std::string(text), std::move(parsed.root), parsed.blockLiteral),
            std::nullopt};
  } catch (const SyntaxFault& fault) {
    return {nullptr, syntaxError(text, fault.position)};
  }
}

}  // namespace

Compiled compileCached(std::string_view text) {
  auto& cache = context().expressionCache();
  std::string key(text);
  if (auto it = cache.find(key); it != cache.end())
    if (auto compiled = std::dynamic_pointer_cast<const CompiledExpression>(it->second)) return {compiled, std::nullopt};
  Compiled compiled = compileText(text);
  if (compiled.expression) {
    if (cache.size() >= kMaxCachedExpressions) cache.clear();
    cache[std::move(key)] = compiled.expression;
  }
  return compiled;
}

}  // namespace expr

ExpressionRef compile(std::string_view text) {
  expr::Compiled compiled = expr::compileCached(text);
  if (!compiled.expression) throw RuntimeError(std::move(*compiled.error));
  return compiled.expression;
}

CompileResult tryCompile(std::string_view text) {
  expr::Compiled compiled = expr::compileCached(text);
  return CompileResult{std::move(compiled.expression), std::move(compiled.error)};
}

Value evaluate(std::string_view text) {
  expr::Compiled compiled = expr::compileCached(text);
  if (!compiled.expression) expr::fail(std::move(*compiled.error));
  return compiled.expression->eval();
}

BlockRef compileBlock(std::string_view text) {
  expr::Compiled compiled = expr::compileCached(text);
  if (!compiled.expression) throw RuntimeError(std::move(*compiled.error));
  if (!compiled.expression->isBlockLiteral()) throw RuntimeError(expr::syntaxError(text, 0));
  return compiled.expression->eval().block();
}

Value evalBlock(const Value& block, std::span<Value> args) {
  if (!block.isBlock()) return raiseForValue(argumentError("EVAL", {block}));
  return block.block()->call(args);
}

}  // namespace gm::xbase
