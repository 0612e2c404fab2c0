// Function calls by name, calls by a macro name, and EVAL().
#include <array>
#include <span>
#include <vector>

#include "platform/xbase/expr_nodes.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/memvars.h"

namespace gm::xbase::expr {
namespace {

// Argument values of one call; a few live on the stack.
class ArgumentBuffer {
 public:
  explicit ArgumentBuffer(std::size_t count) : count_(count) {
    if (count > kInline) heap_.resize(count);
  }
  std::span<Value> values() { return count_ > kInline ? std::span<Value>(heap_) : std::span<Value>(inline_.data(), count_); }

 private:
  static constexpr std::size_t kInline = 6;
  std::array<Value, kInline> inline_;
  std::vector<Value> heap_;
  std::size_t count_;
};

Value undefinedFunction(std::string_view name) {
  Error e = makeError(GenCode::NoFunc, "Undefined function", name);
  e.subCode = 1001;
  return raiseForValue(std::move(e));
}

// Evaluates the arguments, calls, and writes @name arguments back.
class CallBase : public Node {
 public:
  explicit CallBase(CallArgs args) : args_(std::move(args)) {}
  Value eval(const EnvRef& env) const override {
    ArgumentBuffer buffer(args_.size());
    const std::span<Value> values = buffer.values();
    for (std::size_t i = 0; i < args_.size(); ++i)
      values[i] = args_[i].node ? args_[i].node->eval(env) : args_[i].reference->eval(env);
    Value result = invoke(values, env);
    for (std::size_t i = 0; i < args_.size(); ++i)
      if (args_[i].reference) args_[i].reference->update(env, [&](const Value&) { return values[i]; }, false);
    return result;
  }

 protected:
  virtual Value invoke(std::span<Value> values, const EnvRef& env) const = 0;

  static Value callEntry(const FunctionTable::Entry& entry, std::span<Value> values) {
    Args args(values);
    return entry.function(args);
  }

 private:
  CallArgs args_;
};

// The entry found for a name, when expressions (or pure ones) may call it.
const FunctionTable::Entry* callable(std::string_view name, bool pure = false) {
  const FunctionTable::Entry* entry = functions().find(name);
  if (!entry) return nullptr;
  return entry->reach == Reach::Pure || (!pure && entry->reach == Reach::Expressions) ? entry : nullptr;
}

// NAME(args): the function is looked up once, on its first call (the table
// does not change after start-up and its entries stay in place).
class NamedCall final : public CallBase {
 public:
  NamedCall(std::string name, CallArgs args, bool pure)
      : CallBase(std::move(args)), name_(std::move(name)), pure_(pure) {}

 private:
  Value invoke(std::span<Value> values, const EnvRef&) const override {
    if (!entry_) entry_ = callable(name_, pure_);
    if (!entry_) return undefinedFunction(name_);
    return callEntry(*entry_, values);
  }

  std::string name_;
  bool pure_;
  mutable const FunctionTable::Entry* entry_ = nullptr;
};

// DS_&suf(args): the name is built at each call.
class MacroCall final : public CallBase {
 public:
  MacroCall(NodePtr name, CallArgs args) : CallBase(std::move(args)), name_(std::move(name)) {}

 private:
  Value invoke(std::span<Value> values, const EnvRef& env) const override {
    const Value name = name_->eval(env);
    const std::string upper = upperName(name.strOr(""));
    const FunctionTable::Entry* entry = callable(upper);
    if (!entry) return undefinedFunction(upper);
    return callEntry(*entry, values);
  }

  NodePtr name_;
};

class EvalCall final : public CallBase {
 public:
  using CallBase::CallBase;

 private:
  Value invoke(std::span<Value> values, const EnvRef&) const override {
    if (values.empty()) fail(argumentError("EVAL"));
    return evalBlock(values[0], values.subspan(1));
  }
};

}  // namespace

NodePtr makeCall(std::string name, CallArgs args, bool pure) {
  return std::make_unique<NamedCall>(std::move(name), std::move(args), pure);
}
NodePtr makeCall(NodePtr name, CallArgs args) { return std::make_unique<MacroCall>(std::move(name), std::move(args)); }
NodePtr makeEvalCall(CallArgs args) { return std::make_unique<EvalCall>(std::move(args)); }

}  // namespace gm::xbase::expr
