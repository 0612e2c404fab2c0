// An index's FOR condition evaluated on a record's bytes instead of by the
// expression evaluator, for a condition made only of the record's fields
// (not memos), literals, arithmetic, relations, .AND., .OR. and .NOT.
// (xbase/expression_shape.h): each field's value is decoded from its bytes
// as the table decodes it (decodeField) and the operators are the very
// functions the evaluator calls, so the result - and any error an operator
// raises - is the evaluator's. Any other condition is left to the
// evaluator (compile() gives nullopt).
//
// Used by OrderSet for the orders whose key is copied from the record's
// bytes, so that neither half of a change's keys needs the evaluator.
// Safe to use from one thread at a time; it refers to nothing outside.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/table/dbf_structure.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/expression_shape.h"

namespace gm::table {

class RecordCondition {
 public:
  static std::optional<RecordCondition> compile(const xbase::Expression& condition, const RecordLayout& layout);

  // The condition's value for the record's bytes (deletion flag first, the
  // layout's length).
  xbase::Value value(std::string_view record) const;

 private:
  struct Node {
    xbase::ExpressionShape::Kind kind = xbase::ExpressionShape::Kind::Literal;
    xbase::Value literal;
    FieldDef field;  // Name
    int offset = 0;  // Name: of the field in the record
    xbase::Value (*arithmetic)(const xbase::Value&, const xbase::Value&) = nullptr;
    bool (*relation)(const xbase::Value&, const xbase::Value&) = nullptr;
    int left = -1, right = -1;  // operands' nodes
    // A number whatever the record: a numeric field or literal, or their
    // sum, difference or product (number() reads it without Values).
    bool number = false;
  };

  // Adds the shape's nodes, operands first; the index of its own, or -1
  // when a part cannot be read from the record.
  int add(const xbase::ExpressionShape& shape, const RecordLayout& layout);
  xbase::Value evaluate(int node, std::string_view record) const;
  double number(const Node& node, std::string_view record) const;
  // A relation read without Values where the operators' outcome is plain:
  // numbers under the order relations, a character field against a text
  // under ==. Null when it is not such a relation.
  std::optional<bool> plainRelation(const Node& node, std::string_view record) const;

  std::vector<Node> nodes_;  // the root last
};

}  // namespace gm::table
