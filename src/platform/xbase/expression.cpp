/*
 * Turns expression text into evaluation trees and hands them out as expressions, results, blocks
 * or values. The compiling entries share compileCached, which looks in the current context's cache
 * and on a miss has compileText run the parser and turn its SyntaxFault into an Error. They differ
 * in what they do with that Error: compile throws it, tryCompile returns it, evaluate passes it to
 * expr::fail. namesRead and shapeOf inspect a finished expression without evaluating it.
 */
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

// Pure compilations are cached apart, under the text after this mark.
constexpr char kPureMark = '\x01';

Compiled compileText(std::string_view text, bool pure) {
  // A text of exactly 65536 bytes still goes to the parser; one byte more is refused here, with
  // the limit as the fault's position.
  if (text.size() > kMaxTextLength) return {nullptr, syntaxError(text, static_cast<int>(kMaxTextLength))};
  try {
    ParsedExpression parsed = parse(text, pure);
    return {std::make_shared<CompiledExpression>(std::string(text), std::move(parsed.root), parsed.blockLiteral,
                                                 std::move(parsed.reads)),
            std::nullopt};
  } catch (const SyntaxFault& fault) {
    Error error = syntaxError(text, fault.position);
    if (fault.notPure) error.description = "Not allowed in an expression read from a file";
    return {nullptr, std::move(error)};
  }
}

}  // namespace

Compiled compileCached(std::string_view text, bool pure) {
  auto& cache = context().expressionCache();
  std::string key = pure ? kPureMark + std::string(text) : std::string(text);
  // An entry of another Expression type counts as a miss and is overwritten below.
  if (auto it = cache.find(key); it != cache.end())
    if (auto compiled = std::dynamic_pointer_cast<const CompiledExpression>(it->second)) return {compiled, std::nullopt};
  Compiled compiled = compileText(text, pure);
  // Failures are not cached, so malformed text is parsed again on each call.
  if (compiled.expression) {
    // At 10000 entries the whole cache is dropped; expressions that callers still hold live on
    // through their shared_ptr.
    if (cache.size() >= kMaxCachedExpressions) cache.clear();
    cache[std::move(key)] = compiled.expression;
  }
  return compiled;
}

}  // namespace expr

namespace {

ExpressionRef compiledOrThrow(expr::Compiled compiled) {
  // A null expression comes with its error set, so the optional can be dereferenced.
  if (!compiled.expression) throw RuntimeError(std::move(*compiled.error));
  return compiled.expression;
}

CompileResult resultOf(expr::Compiled compiled) {
  return CompileResult{std::move(compiled.expression), std::move(compiled.error)};
}

}  // namespace

const NamesRead& namesRead(const Expression& expression) {
  static const NamesRead kEverything{{}, true};
  const auto* compiled = dynamic_cast<const expr::CompiledExpression*>(&expression);
  return compiled ? compiled->namesRead() : kEverything;
}

std::optional<ExpressionShape> shapeOf(const Expression& expression) {
  const auto* compiled = dynamic_cast<const expr::CompiledExpression*>(&expression);
  ExpressionShape shape;
  // A shape left half filled by a failed describe() is not returned.
  if (!compiled || compiled->isBlockLiteral() || !compiled->root().describe(shape)) return std::nullopt;
  return shape;
}

ExpressionRef compile(std::string_view text) { return compiledOrThrow(expr::compileCached(text)); }
ExpressionRef compilePure(std::string_view text) { return compiledOrThrow(expr::compileCached(text, true)); }
CompileResult tryCompile(std::string_view text) { return resultOf(expr::compileCached(text)); }
CompileResult tryCompilePure(std::string_view text) { return resultOf(expr::compileCached(text, true)); }

Value evaluate(std::string_view text) {
  expr::Compiled compiled = expr::compileCached(text);
  if (!compiled.expression) expr::fail(std::move(*compiled.error));
  return compiled.expression->eval();
}

BlockRef compileBlock(std::string_view text) {
  expr::Compiled compiled = expr::compileCached(text);
  if (!compiled.expression) throw RuntimeError(std::move(*compiled.error));
  // Text such as 1 + 1 compiles but yields no block, so it is refused before eval().block() runs.
  if (!compiled.expression->isBlockLiteral()) throw RuntimeError(expr::syntaxError(text, 0));
  return compiled.expression->eval().block();
}

Value evalBlock(const Value& block, std::span<Value> args) {
  if (!block.isBlock()) return raiseForValue(argumentError("EVAL", {block}));
  return block.block()->call(args);
}

}  // namespace gm::xbase
