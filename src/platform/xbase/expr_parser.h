// The expression parser: text to evaluation tree, by recursive descent over
// the tokens of expr_lexer.h. Called by the expression compiler
// (expression.cpp) only.
//
// Resolves block parameters to locals at compile time; everything else
// (fields, memory variables, functions) is looked up when evaluated.
// Nesting deeper than a fixed bound is a syntax error, so that evaluation
// and destruction of any tree stay within the stack. Throws SyntaxFault.
//
// In the pure mode (text read from files) an assignment of any kind, ++ and
// --, the macro operator, @ references and EVAL are faults (notPure), and
// calls reach only the functions of Reach::Pure.
#pragma once

#include <string_view>

#include "platform/xbase/expr_nodes.h"
#include "platform/xbase/expression_reads.h"

namespace gm::xbase::expr {

struct ParsedExpression {
  NodePtr root;
  bool blockLiteral = false;  // the whole text is one block literal
  NamesRead reads;
};

ParsedExpression parse(std::string_view text, bool pure = false);

}  // namespace gm::xbase::expr
