#include "platform/table/record_condition.h"

#include <cstring>

#include "platform/table/field_codec.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/operators.h"

namespace gm::table {

using Kind = xbase::ExpressionShape::Kind;

namespace {

// The operators whose numbers are their operands' plain sum, difference
// and product (operators.cpp), and the relations that order two numbers by
// their values alone.
bool plainArithmetic(xbase::Value (*fn)(const xbase::Value&, const xbase::Value&)) {
  return fn == &xbase::opPlus || fn == &xbase::opMinus || fn == &xbase::opMultiply;
}

std::optional<bool> relationOfOrder(bool (*fn)(const xbase::Value&, const xbase::Value&), int c) {
  if (fn == &xbase::opEqual) return c == 0;
  if (fn == &xbase::opNotEqual) return c != 0;
  if (fn == &xbase::opLess) return c < 0;
  if (fn == &xbase::opLessEqual) return c <= 0;
  if (fn == &xbase::opGreater) return c > 0;
  if (fn == &xbase::opGreaterEqual) return c >= 0;
  return std::nullopt;
}

}  // namespace

std::optional<RecordCondition> RecordCondition::compile(const xbase::Expression& condition,
                                                        const RecordLayout& layout) {
  const std::optional<xbase::ExpressionShape> shape = xbase::shapeOf(condition);
  if (!shape) return std::nullopt;
  RecordCondition compiled;
  if (compiled.add(*shape, layout) < 0) return std::nullopt;
  return compiled;
}

int RecordCondition::add(const xbase::ExpressionShape& shape, const RecordLayout& layout) {
  Node node;
  node.kind = shape.kind;
  switch (shape.kind) {
    case Kind::Literal:
      node.literal = shape.literal;
      node.number = node.literal.isNumber();
      break;
    case Kind::Name: {
      // A plain name is the field of the table's area when it has one, as
      // the evaluator finds it; anything else is not in the record.
      if (!shape.alias.empty() && shape.alias != "FIELD") return -1;
      const int index = layout.find(shape.name);
      if (index < 0 || layout.field(index).type == 'M') return -1;
      node.field = layout.field(index);
      node.offset = layout.offset(index);
      node.number = node.field.type == 'N';
      break;
    }
    default:
      node.arithmetic = shape.arithmetic;
      node.relation = shape.relation;
      if (shape.operands.empty() || (node.left = add(shape.operands[0], layout)) < 0) return -1;
      if (shape.operands.size() > 1 && (node.right = add(shape.operands[1], layout)) < 0) return -1;
      node.number = shape.kind == Kind::Arithmetic && plainArithmetic(node.arithmetic) &&
                    nodes_[static_cast<std::size_t>(node.left)].number &&
                    nodes_[static_cast<std::size_t>(node.right)].number;
      break;
  }
  nodes_.push_back(std::move(node));
  return static_cast<int>(nodes_.size()) - 1;
}

xbase::Value RecordCondition::value(std::string_view record) const {
  return evaluate(static_cast<int>(nodes_.size()) - 1, record);
}

// As the evaluator's nodes do: both operands first, left to right, except
// that .AND. and .OR. look at the right one only when the left does not
// decide.
xbase::Value RecordCondition::evaluate(int index, std::string_view record) const {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  switch (node.kind) {
    case Kind::Literal: return node.literal;
    case Kind::Name:
      return decodeField(node.field, record.substr(static_cast<std::size_t>(node.offset),
                                                   static_cast<std::size_t>(node.field.width)));
    case Kind::Arithmetic: {
      const xbase::Value a = evaluate(node.left, record);
      return node.arithmetic(a, evaluate(node.right, record));
    }
    case Kind::Relation: {
      if (const std::optional<bool> plain = plainRelation(node, record)) return xbase::Value(*plain);
      const xbase::Value a = evaluate(node.left, record);
      return xbase::Value(node.relation(a, evaluate(node.right, record)));
    }
    case Kind::And:
    case Kind::Or: {
      const bool deciding = node.kind == Kind::Or;
      const char* operation = deciding ? ".OR." : ".AND.";
      if (xbase::truth(evaluate(node.left, record), operation) == deciding) return xbase::Value(deciding);
      return xbase::Value(xbase::truth(evaluate(node.right, record), operation));
    }
    case Kind::Not: return xbase::Value(!xbase::truth(evaluate(node.left, record), ".NOT."));
  }
  return {};
}

// As decodeField reads a number, and as opPlus, opMinus and opMultiply
// compute one: the same operations on the same values, in the same order.
double RecordCondition::number(const Node& node, std::string_view record) const {
  switch (node.kind) {
    case Kind::Literal: return node.literal.num();
    case Kind::Name:
      return xbase::parseNumberValue(record.substr(static_cast<std::size_t>(node.offset),
                                                   static_cast<std::size_t>(node.field.width)));
    default: {
      const double a = number(nodes_[static_cast<std::size_t>(node.left)], record);
      const double b = number(nodes_[static_cast<std::size_t>(node.right)], record);
      return node.arithmetic == &xbase::opPlus ? a + b : node.arithmetic == &xbase::opMinus ? a - b : a * b;
    }
  }
}

std::optional<bool> RecordCondition::plainRelation(const Node& node, std::string_view record) const {
  const Node& left = nodes_[static_cast<std::size_t>(node.left)];
  const Node& right = nodes_[static_cast<std::size_t>(node.right)];
  if (left.number && right.number) {
    const double a = number(left, record), b = number(right, record);
    // The numbers' order as opEqual and the others find it.
    return relationOfOrder(node.relation, a < b ? -1 : b < a ? 1 : 0);
  }
  if (node.relation != &xbase::opExactEqual) return std::nullopt;
  const bool fieldFirst = left.kind == Kind::Name;
  const Node& field = fieldFirst ? left : right;
  const Node& text = fieldFirst ? right : left;
  if (field.kind != Kind::Name || field.field.type != 'C' || text.kind != Kind::Literal || !text.literal.isText())
    return std::nullopt;
  // opExactEqual of two texts: the same bytes.
  const std::string& literal = text.literal.str();
  return literal.size() == static_cast<std::size_t>(field.field.width) &&
         std::memcmp(record.data() + field.offset, literal.data(), literal.size()) == 0;
}

}  // namespace gm::table
