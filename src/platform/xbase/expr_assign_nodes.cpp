// Array subscripts and the assignment operators.
#include <cmath>

#include "platform/xbase/expr_nodes.h"
#include "platform/xbase/operators.h"

namespace gm::xbase::expr {
namespace {

// The element base[index] (1-based); raises the array-access errors.
Value& element(const Value& base, const Value& index, bool assigning) {
  // The code below relies on fail() not returning, since it uses the base as an array.
  if (!base.isArray() || !index.isNumber())
    fail(argumentError(assigning ? "array assign" : "array access", {base, index}, assigning ? 1069 : 1068));
  ValueList& items = base.array();
  // Fractions are cut off, so 2.9 selects element 2, and 0.9 becomes 0 and fails the bounds test.
  const double position = std::trunc(index.num());
  // Written as a negated range so that NaN fails too. The test is done on the double because
  // converting an out-of-range value to an integer is undefined.
  if (!(position >= 1 && position <= static_cast<double>(items.size()))) {
    Error e = makeError(GenCode::Bound, "Bound error", assigning ? "array assign" : "array access");
    e.subCode = assigning ? 1133 : 1132;
    e.args = {base, index};
    fail(std::move(e));
  }
  return items[static_cast<std::size_t>(position) - 1];
}

class Subscript final : public Target {
 public:
  Subscript(NodePtr base, NodePtr index) : base_(std::move(base)), index_(std::move(index)) {}
  Value eval(const EnvRef& env) const override {
    // Held in a local so that the array stays alive while the element is copied out.
    const Value base = base_->eval(env);
    return element(base, index_->eval(env), false);
  }
  Value update(const EnvRef& env, const Updater& fn, bool) const override {
    // The array is shared, so changing the element changes it wherever it is held.
    const Value base = base_->eval(env);
    // Base and index are evaluated once for both reading and writing, so a[i++] += 1 advances i a
    // single time.
    Value& item = element(base, index_->eval(env), true);
    item = fn(item);
    return item;
  }

 private:
  NodePtr base_, index_;
};

class Assign final : public Node {
 public:
  Assign(TargetPtr target, NodePtr value, BinaryFn op)
      : target_(std::move(target)), value_(std::move(value)), op_(op) {}
  Value eval(const EnvRef& env) const override {
    // The right side runs before the target's subscripts: with i at 1, a[i] := ++i stores 2 in
    // a[2].
    const Value value = value_->eval(env);
    // Without an operator the current value is ignored, and the false flag tells the target so.
    if (!op_) return target_->update(env, [&](const Value&) { return value; }, false);
    return target_->update(env, [&](const Value& current) { return op_(current, value); }, true);
  }

 private:
  TargetPtr target_;
  NodePtr value_;
  BinaryFn op_;
};

class Increment final : public Node {
 public:
  Increment(TargetPtr target, int delta, bool postfix) : target_(std::move(target)), delta_(delta), postfix_(postfix) {}
  Value eval(const EnvRef& env) const override {
    // The old value is captured inside the update, which avoids evaluating the target a second
    // time. With i at 5, i++ stores 6 and yields 5, while ++i yields 6.
    Value before;
    Value after = target_->update(
        env,
        [&](const Value& current) {
          before = current;
          return opPlus(current, Value(delta_));
        },
        true);
    return postfix_ ? before : after;
  }

 private:
  TargetPtr target_;
  int delta_;
  bool postfix_;
};

}  // namespace

NodePtr makeSubscript(NodePtr base, NodePtr index) {
  return std::make_unique<Subscript>(std::move(base), std::move(index));
}

// A null `op` makes a plain assignment; otherwise it receives the current value first and the new
// operand second.
NodePtr makeAssign(TargetPtr target, NodePtr value, BinaryFn op) {
  return std::make_unique<Assign>(std::move(target), std::move(value), op);
}

// The sign of `delta` gives the direction, so -1 makes a decrement.
NodePtr makeIncrement(TargetPtr target, int delta, bool postfix) {
  return std::make_unique<Increment>(std::move(target), delta, postfix);
}

}  // namespace gm::xbase::expr
