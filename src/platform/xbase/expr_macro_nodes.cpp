// The macro operator: &name, &name.suffix, NAME&var and &(expr).
#include <string>

#include "platform/xbase/expr_compiled.h"
#include "platform/xbase/expr_nodes.h"

namespace gm::xbase::expr {
namespace {

// The text of a macro name: its literal pieces and its variables' texts.
class MacroName final : public Node {
 public:
  explicit MacroName(std::vector<MacroPart> parts) : parts_(std::move(parts)) {}
  Value eval(const EnvRef& env) const override {
    std::string text;
    for (const MacroPart& part : parts_) {
      if (!part.variable) {
        text += part.literal;
        continue;
      }
      const Value piece = part.variable->eval(env);
      if (!piece.isText()) fail(argumentError("&", {piece}));
      text += piece.str();
    }
    return Value(std::move(text));
  }

 private:
  std::vector<MacroPart> parts_;
};

// Compiles the text its operand gives and evaluates it (or assigns to it).
// The compiled text sees memory variables and fields, not block parameters.
class Macro final : public Target {
 public:
  explicit Macro(NodePtr text) : text_(std::move(text)) {}
  Value eval(const EnvRef& env) const override {
    const CompiledRef compiled = compileText(env);
    RecursionGuard guard(depth_, "&");
    return compiled->root().eval(nullptr);
  }
  Value update(const EnvRef& env, const Updater& fn, bool readsCurrent) const override {
    const CompiledRef compiled = compileText(env);
    const auto* target = dynamic_cast<const Target*>(&compiled->root());
    if (!target) fail(syntaxError(compiled->text(), 0));
    RecursionGuard guard(depth_, "&");
    return target->update(nullptr, fn, readsCurrent);
  }

 private:
  CompiledRef compileText(const EnvRef& env) const {
    const Value text = text_->eval(env);
    if (!text.isText()) fail(argumentError("&", {text}));
    Compiled compiled = compileCached(text.str());
    if (!compiled.expression) fail(std::move(*compiled.error));
    return compiled.expression;
  }

  NodePtr text_;
  mutable int depth_ = 0;
};

}  // namespace

NodePtr makeMacroName(std::vector<MacroPart> parts) { return std::make_unique<MacroName>(std::move(parts)); }
NodePtr makeMacro(NodePtr text) { return std::make_unique<Macro>(std::move(text)); }

}  // namespace gm::xbase::expr
