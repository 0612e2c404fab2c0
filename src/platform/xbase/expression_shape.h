// The tree of a compiled expression made only of literals, names (a field
// or a variable), the binary arithmetic operators, the relations, .AND.,
// .OR. and .NOT. - with the very operator functions the expression calls
// (operators.h) - so that an evaluator that finds the names' values
// elsewhere computes what the expression would: the table engine reads
// them from a record's bytes for an index's FOR condition. Any other
// expression (a call, a macro, a block, IIF, a unary sign, a list) has no
// shape.
//
// Made by the expression compiler's nodes (expr_nodes.h); used by the
// table engine. Safe from any thread; the shape is a copy.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::xbase {

class Expression;

struct ExpressionShape {
  enum class Kind { Literal, Name, Arithmetic, Relation, And, Or, Not };
  Kind kind = Kind::Literal;
  Value literal;      // Literal
  std::string alias;  // Name: upper case; empty for a plain name, FIELD or M as written
  std::string name;   // Name: upper case
  Value (*arithmetic)(const Value&, const Value&) = nullptr;
  bool (*relation)(const Value&, const Value&) = nullptr;
  std::vector<ExpressionShape> operands;  // two, one for Not
};

// The expression's shape; nullopt when it has none (or this compiler did
// not make it).
std::optional<ExpressionShape> shapeOf(const Expression& expression);

}  // namespace gm::xbase
