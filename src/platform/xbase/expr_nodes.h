// The evaluation tree of compiled expressions: node objects built by the
// expression parser (expr_parser.cpp) and evaluated by Expression::eval()
// and by compiled blocks. Internal to the expression compiler.
//
// A node evaluates against the locals of the block calls around it (`Env`,
// null outside blocks) and the current context. Nodes that name a storage
// place (variables, fields, array elements) are assignment targets.
// Trees are immutable after parsing except for lookup caches kept in some
// nodes, so one tree must be evaluated by one thread at a time (each
// context has its own expression cache).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/error.h"
#include "platform/xbase/expression_shape.h"
#include "platform/xbase/value.h"

namespace gm::xbase::expr {

// The parameters of one block call, and the locals of the blocks around it.
struct Env;
using EnvRef = std::shared_ptr<Env>;
struct Env {
  std::vector<Value> locals;
  EnvRef outer;
};

// Computes a target's new value from its current one.
using Updater = std::function<Value(const Value& current)>;

class Node {
 public:
  virtual ~Node() = default;
  virtual Value eval(const EnvRef& env) const = 0;
  // Fills in the node's shape (expression_shape.h); false for a node that
  // has none.
  virtual bool describe(ExpressionShape&) const { return false; }
};
using NodePtr = std::unique_ptr<Node>;
using NodeList = std::vector<NodePtr>;

// A node naming a storage place: a variable, field, array element or macro.
class Target : public Node {
 public:
  // Stores fn(current) and returns the stored value. With readsCurrent false
  // the updater ignores the current value, and a missing memory variable is
  // created (as a private) instead of being an error.
  virtual Value update(const EnvRef& env, const Updater& fn, bool readsCurrent) const = 0;
};
using TargetPtr = std::unique_ptr<Target>;

// The node as a target; null when it is not one (the node stays in `node`).
TargetPtr asTarget(NodePtr& node);

using BinaryFn = Value (*)(const Value&, const Value&);
using RelationFn = bool (*)(const Value&, const Value&);

// Operators and literals (expr_operator_nodes.cpp).
NodePtr makeLiteral(Value value);
NodePtr makeArithmetic(BinaryFn fn, NodePtr left, NodePtr right);
NodePtr makeRelation(RelationFn fn, NodePtr left, NodePtr right);
NodePtr makeAnd(NodePtr left, NodePtr right);
NodePtr makeOr(NodePtr left, NodePtr right);
NodePtr makeNot(NodePtr operand);
NodePtr makeNegate(NodePtr operand);
NodePtr makeUnaryPlus(NodePtr operand);
NodePtr makeIif(NodePtr condition, NodePtr whenTrue, NodePtr whenFalse);
NodePtr makeList(NodeList items);   // (a, b, c): the last value
NodePtr makeArray(NodeList items);  // {a, b, c}: a new array each time

// Variables, subscripts and assignments (expr_variable_nodes.cpp,
// expr_assign_nodes.cpp). `alias` is empty for a plain name; M and MEMVAR
// name memory variables, FIELD the current area. Names are upper case.
NodePtr makeLocal(int depth, int index);
NodePtr makeVariable(std::string alias, std::string name);
// alias->name with the alias computed at run time (a text or an area number).
NodePtr makeDynamicAlias(NodePtr alias, NodePtr name);
NodePtr makeSubscript(NodePtr base, NodePtr index);
// target := value, or target op= value when op is given.
NodePtr makeAssign(TargetPtr target, NodePtr value, BinaryFn op);
NodePtr makeIncrement(TargetPtr target, int delta, bool postfix);

// Calls (expr_call_nodes.cpp): by a name known at compile time, or by the
// text a macro name gives at run time.
struct CallArg {
  NodePtr node;
  TargetPtr reference;  // @name instead of node: passed and written back after the call
};
using CallArgs = std::vector<CallArg>;
// With `pure`, the call reaches only functions of Reach::Pure.
NodePtr makeCall(std::string name, CallArgs args, bool pure = false);
NodePtr makeCall(NodePtr name, CallArgs args);
NodePtr makeEvalCall(CallArgs args);  // EVAL(block, args...)

// Macros (expr_macro_nodes.cpp). A macro name's pieces are literal texts
// and nodes giving texts; makeMacroName gives the joined text, makeMacro
// compiles and evaluates the text its operand gives.
struct MacroPart {
  std::string literal;
  NodePtr variable;  // null for a literal piece
};
NodePtr makeMacroName(std::vector<MacroPart> parts);
NodePtr makeMacro(NodePtr text);

// Code blocks (expr_block.cpp): the block literal's text, its parameter
// count and its expressions.
NodePtr makeBlock(std::string text, int paramCount, NodeList body);

// Counts the nested evaluations of one macro or block; past a fixed depth
// it raises, so that a macro or block that reaches itself ends in an error
// instead of exhausting the stack.
class RecursionGuard {
 public:
  RecursionGuard(int& depth, std::string_view operation);
  ~RecursionGuard() { --depth_; }
  RecursionGuard(const RecursionGuard&) = delete;
  RecursionGuard& operator=(const RecursionGuard&) = delete;

 private:
  int& depth_;
};

// Errors shared by the nodes.
Error noVariable(std::string_view name);
Error syntaxError(std::string_view text, int position);
// raise() for errors the handler cannot answer: never returns.
[[noreturn]] void fail(Error e);

}  // namespace gm::xbase::expr
