// The expression compiler: xBase expression text compiled once into a tree of
// closures and cached by its text in the current context.
//
// Grammar: literals (numbers, "text", 'text', [text], .T. .F. .Y. .N., NIL,
// {a, b} arrays, {^ yyyy/mm/dd} is not supported), identifiers (a field of
// the current area when one exists, else a memory variable), alias->field,
// FIELD->name, M->name and MEMVAR->name, function calls by name (only
// functions of Reach::Expressions), array subscripts a[i], code blocks
// {|a, b| e1, e2}, the macro operator (&name, &name.suffix, &(expr)),
// assignment := and the operators
//   .OR.  .AND.  .NOT. !  = == != <> # < > <= >= $  + -  * / %  ** ^  unary - +
//   ++ -- (pre and post), += -= *= /=
// with the usual xBase precedences. Parameters of a block are its locals.
//
// Malformed text is a compile error (GenCode::Syntax) carrying the 0-based
// position of the fault; evaluation errors go through raise() (error.h).
//
// The pure mode is for text read from files (index keys and FOR
// conditions, stored conditions and defaults): such text may read fields,
// variables and call the functions of Reach::Pure, but assigns nothing -
// no :=, +=, ++ or --, no @ reference, no macro (whose text could assign),
// no EVAL - so a hostile file cannot change the session. Every
// expression, pure or not, is bounded in what it can build: ARRAY() in the
// number of elements, the text functions and + in the length of a text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/error.h"
#include "platform/xbase/value.h"

namespace gm::xbase {

class Expression {
 public:
  virtual ~Expression() = default;
  // Evaluates in the current context.
  virtual Value eval() const = 0;
  virtual const std::string& text() const = 0;
};
using ExpressionRef = std::shared_ptr<const Expression>;

// Compiles (or takes from the current context's cache). Throws RuntimeError
// with a syntax error for malformed text.
ExpressionRef compile(std::string_view text);

// Compiles without throwing: the expression, or the compile error.
struct CompileResult {
  ExpressionRef expression;
  std::optional<Error> error;
};
CompileResult tryCompile(std::string_view text);

// The same in the pure mode.
ExpressionRef compilePure(std::string_view text);
CompileResult tryCompilePure(std::string_view text);

// Compiles and evaluates text (the macro operator).
Value evaluate(std::string_view text);

// Compiles block text "{|params| expr, ...}" into a block value. Throws
// RuntimeError for malformed text.
BlockRef compileBlock(std::string_view text);

// Calls a block value (or any value: a non-block raises the argument error).
Value evalBlock(const Value& block, std::span<Value> args = {});

}  // namespace gm::xbase
