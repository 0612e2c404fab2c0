// Literals, operators, IIF, lists and array literals.
#include "platform/xbase/expr_nodes.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/operators.h"

namespace gm::xbase::expr {
namespace {

class Literal final : public Node {
 public:
  explicit Literal(Value value) : value_(std::move(value)) {}
  Value eval(const EnvRef&) const override { return value_; }
  bool describe(ExpressionShape& out) const override {
    out.kind = ExpressionShape::Kind::Literal;
    out.literal = value_;
    return true;
  }

 private:
  Value value_;
};

// Owns both operands and describes them; eval() is left to the subclasses because they differ in
// whether the right side is evaluated at all.
class Binary : public Node {
 public:
  Binary(NodePtr left, NodePtr right) : left_(std::move(left)), right_(std::move(right)) {}

 protected:
  // The shape of kind `kind` over the two operands' shapes.
  bool describeAs(ExpressionShape::Kind kind, ExpressionShape& out) const {
    // One operand without a shape leaves the whole tree without one. `out` is then partly filled,
    // since the kind is set before the operands are asked.
    out.kind = kind;
    out.operands.resize(2);
    return left_->describe(out.operands[0]) && right_->describe(out.operands[1]);
  }

  NodePtr left_, right_;
};

class Arithmetic final : public Binary {
 public:
  Arithmetic(BinaryFn fn, NodePtr left, NodePtr right) : Binary(std::move(left), std::move(right)), fn_(fn) {}
  Value eval(const EnvRef& env) const override {
    // Separate statements fix the order, left before right. As arguments of one call the order
    // would be open, and operands can have effects, such as an assignment in parentheses.
    Value a = left_->eval(env);
    Value b = right_->eval(env);
    return fn_(a, b);
  }
  bool describe(ExpressionShape& out) const override {
    out.arithmetic = fn_;
    return describeAs(ExpressionShape::Kind::Arithmetic, out);
  }

 private:
  BinaryFn fn_;
};

// "+" appends to the left text in place: index keys are chains of texts.
class Plus final : public Binary {
 public:
  using Binary::Binary;
  Value eval(const EnvRef& env) const override {
    Value a = left_->eval(env);
    Value b = right_->eval(env);
    // (opPlus raises the overflow of a text grown too long.)
    if (a.isChar() && b.isText() && a.str().size() + b.str().size() <= static_cast<std::size_t>(kMaxTextLength)) {
      // "A" + "B" + "C" is a Plus whose left side is another Plus: the inner result arrives here
      // as `a`, and "C" is appended to it without a third text being built.
      a.str() += b.str();
      return a;
    }
    // Takes whatever the short way does not: a left side that is not isChar(), a right side that
    // is no text, or a sum longer than kMaxTextLength.
    return opPlus(a, b);
  }
  // What it gives is what opPlus gives.
  bool describe(ExpressionShape& out) const override {
    // Names opPlus outright, as this class keeps no function pointer; a reader of the shape sees
    // an ordinary arithmetic node.
    out.arithmetic = &opPlus;
    return describeAs(ExpressionShape::Kind::Arithmetic, out);
  }
};

class Relation final : public Binary {
 public:
  Relation(RelationFn fn, NodePtr left, NodePtr right) : Binary(std::move(left), std::move(right)), fn_(fn) {}
  Value eval(const EnvRef& env) const override {
    Value a = left_->eval(env);
    Value b = right_->eval(env);
    return Value(fn_(a, b));
  }
  bool describe(ExpressionShape& out) const override {
    out.relation = fn_;
    return describeAs(ExpressionShape::Kind::Relation, out);
  }

 private:
  RelationFn fn_;
};

// .AND. and .OR.: the right side is evaluated only when the left does not
// decide.
class ShortCircuit final : public Binary {
 public:
  // The deciding value is the left result that settles the answer alone: true for .OR., false for
  // .AND.
  ShortCircuit(bool decidingValue, NodePtr left, NodePtr right)
      : Binary(std::move(left), std::move(right)), deciding_(decidingValue) {}
  Value eval(const EnvRef& env) const override {
    const char* operation = deciding_ ? ".OR." : ".AND.";
    // With .AND. a left .F. equals deciding_ and is the answer. A left .T. decides nothing, so the
    // answer is the truth of the right side. .OR. works the same way with the values swapped.
    if (truth(left_->eval(env), operation) == deciding_) return Value(deciding_);
    return Value(truth(right_->eval(env), operation));
  }
  bool describe(ExpressionShape& out) const override {
    return describeAs(deciding_ ? ExpressionShape::Kind::Or : ExpressionShape::Kind::And, out);
  }

 private:
  bool deciding_;
};

// Applies one function to one operand. The function's address also identifies the operator, which
// describe() depends on.
class Unary final : public Node {
 public:
  using Fn = Value (*)(const Value&);
  Unary(Fn fn, NodePtr operand) : fn_(fn), operand_(std::move(operand)) {}
  Value eval(const EnvRef& env) const override { return fn_(operand_->eval(env)); }
  bool describe(ExpressionShape& out) const override;

 private:
  Fn fn_;
  NodePtr operand_;
};

Value negation(const Value& v) { return Value(!truth(v, ".NOT.")); }

// Only .NOT. has a shape.
bool Unary::describe(ExpressionShape& out) const {
  // Negated numbers have no shape either: -5 is a Unary over the literal 5, so a tree that
  // contains it cannot be described.
  if (fn_ != &negation) return false;
  out.kind = ExpressionShape::Kind::Not;
  out.operands.resize(1);
  return operand_->describe(out.operands[0]);
}

// Unary plus passes a number through unchanged and converts nothing: any other value ends in the
// argument error.
Value identity(const Value& v) {
  if (v.isNumber()) return v;
  return raiseForValue(argumentError("+", {v}, 1081));
}

// Evaluates only the chosen branch, so the other one has no effects and raises no errors: IIF(n =
// 0, 0, 10 / n) does not divide when n is 0. It has no shape, and so neither has an operator above
// it.
class Iif final : public Node {
 public:
  Iif(NodePtr condition, NodePtr whenTrue, NodePtr whenFalse)
      : condition_(std::move(condition)), whenTrue_(std::move(whenTrue)), whenFalse_(std::move(whenFalse)) {}
  Value eval(const EnvRef& env) const override {
    return truth(condition_->eval(env), "IIF") ? whenTrue_->eval(env) : whenFalse_->eval(env);
  }

 private:
  NodePtr condition_, whenTrue_, whenFalse_;
};

class List final : public Node {
 public:
  explicit List(NodeList items) : items_(std::move(items)) {}
  Value eval(const EnvRef& env) const override {
    // Every item is evaluated for its effects, and only the last value is kept. With no items the
    // result is the default Value, which the parser also uses for NIL.
    Value last;
    for (const NodePtr& item : items_) last = item->eval(env);
    return last;
  }

 private:
  NodeList items_;
};

class ArrayLiteral final : public Node {
 public:
  explicit ArrayLiteral(NodeList items) : items_(std::move(items)) {}
  Value eval(const EnvRef& env) const override {
    ValueList values;
    values.reserve(items_.size());
    // Items run from left to right, and an empty list gives an array of no elements.
    for (const NodePtr& item : items_) values.push_back(item->eval(env));
    return Value::makeArray(std::move(values));
  }

 private:
  NodeList items_;
};

}  // namespace

NodePtr makeLiteral(Value value) { return std::make_unique<Literal>(std::move(value)); }

NodePtr makeArithmetic(BinaryFn fn, NodePtr left, NodePtr right) {
  // The function's address selects the class that appends in place, so the parser can treat "+"
  // like the other arithmetic operators.
  if (fn == &opPlus) return std::make_unique<Plus>(std::move(left), std::move(right));
  return std::make_unique<Arithmetic>(fn, std::move(left), std::move(right));
}

NodePtr makeRelation(RelationFn fn, NodePtr left, NodePtr right) {
  return std::make_unique<Relation>(fn, std::move(left), std::move(right));
}

NodePtr makeAnd(NodePtr left, NodePtr right) {
  return std::make_unique<ShortCircuit>(false, std::move(left), std::move(right));
}
NodePtr makeOr(NodePtr left, NodePtr right) {
  return std::make_unique<ShortCircuit>(true, std::move(left), std::move(right));
}
NodePtr makeNot(NodePtr operand) { return std::make_unique<Unary>(&negation, std::move(operand)); }
NodePtr makeNegate(NodePtr operand) { return std::make_unique<Unary>(&opNegate, std::move(operand)); }
NodePtr makeUnaryPlus(NodePtr operand) { return std::make_unique<Unary>(&identity, std::move(operand)); }

NodePtr makeIif(NodePtr condition, NodePtr whenTrue, NodePtr whenFalse) {
  return std::make_unique<Iif>(std::move(condition), std::move(whenTrue), std::move(whenFalse));
}
NodePtr makeList(NodeList items) { return std::make_unique<List>(std::move(items)); }
NodePtr makeArray(NodeList items) { return std::make_unique<ArrayLiteral>(std::move(items)); }

}  // namespace gm::xbase::expr
