// Names: block parameters, fields and memory variables, alias->name.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/xbase/context.h"
#include "platform/xbase/expr_nodes.h"

namespace gm::xbase::expr {
namespace {

class Local final : public Target {
 public:
  Local(int depth, int index) : depth_(depth), index_(index) {}
  Value eval(const EnvRef& env) const override { return slot(env); }
  Value update(const EnvRef& env, const Updater& fn, bool) const override {
    Value& v = slot(env);
    v = fn(v);
    return v;
  }

 private:
  // The parser numbers locals so that the chain always reaches them.
  Value& slot(const EnvRef& env) const {
    Env* e = env.get();
    for (int d = depth_; d > 0; --d) e = e->outer.get();
    return e->locals[index_];
  }
  int depth_, index_;
};

// A name resolved at each use: a field of the area the alias names (the
// current one without alias), else - for a plain name - a memory variable.
// The field lookup is cached per field source, its generation and the
// current area.
class NamedVariable {
 public:
  NamedVariable(std::string alias, std::string name) : name_(std::move(name)) {
    if (alias == "M" || alias == "MEMVAR") {
      where_ = Where::Memvar;
    } else if (alias == "FIELD") {
      where_ = Where::Field;
    } else {
      where_ = alias.empty() ? Where::FieldOrMemvar : Where::Field;
      alias_ = std::move(alias);
    }
  }

  Value read() const {
    FieldSource* source = nullptr;
    if (const std::optional<FieldSource::Slot> slot = field(source)) return source->read(*slot);
    if (where_ != Where::Field)
      if (const Value* v = context().memvars.find(name_)) return *v;
    return raiseForValue(missing());
  }

  Value update(const Updater& fn, bool readsCurrent) const {
    FieldSource* source = nullptr;
    if (const std::optional<FieldSource::Slot> slot = field(source)) {
      Value v = fn(readsCurrent ? source->read(*slot) : Value());
      source->write(*slot, v);
      return v;
    }
    if (where_ == Where::Field) fail(missing());
    MemvarStore& memvars = context().memvars;
    if (Value* v = memvars.find(name_)) {
      *v = fn(*v);
      return *v;
    }
    const Value current = readsCurrent ? raiseForValue(missing()) : Value();
    return memvars.assign(name_, fn(current));
  }

  // A name's shape: the alias as written (FIELD and M for those places).
  bool describe(ExpressionShape& out) const {
    out.kind = ExpressionShape::Kind::Name;
    out.alias = where_ == Where::Memvar ? "M" : where_ == Where::Field && alias_.empty() ? "FIELD" : alias_;
    out.name = name_;
    return true;
  }

 private:
  enum class Where { FieldOrMemvar, Field, Memvar };

  std::optional<FieldSource::Slot> field(FieldSource*& source) const {
    if (where_ == Where::Memvar) return std::nullopt;
    source = context().fieldSource();
    if (!source) return std::nullopt;
    const std::uint64_t generation = source->generation();
    if (source != cachedSource_ || generation != cachedGeneration_) {
      cached_ = {};
      cachedSource_ = source;
      cachedGeneration_ = generation;
    }
    // An aliased name's answer does not depend on the current area.
    const int area = alias_.empty() ? source->currentArea() : 0;
    for (const Lookup& lookup : cached_)
      if (lookup.known && lookup.area == area) return lookup.slot;
    Lookup& lookup = cached_[nextCached_];
    lookup.known = false;  // stays unknown when the lookup raises
    lookup.slot = source->findField(alias_, name_);
    lookup.area = area;
    lookup.known = true;
    nextCached_ = (nextCached_ + 1) % cached_.size();
    return lookup.slot;
  }

  Error missing() const {
    if (alias_.empty() || context().fieldSource()) return noVariable(name_);
    Error e = makeError(GenCode::NoAlias, "Alias does not exist", alias_);
    e.subCode = 1002;
    return e;
  }

  std::string alias_;
  std::string name_;
  Where where_;
  // The answers for the last few current areas: one compiled key text
  // serves the orders of several tables, each evaluated in its own area.
  struct Lookup {
    bool known = false;
    int area = 0;
    std::optional<FieldSource::Slot> slot;
  };
  mutable FieldSource* cachedSource_ = nullptr;
  mutable std::uint64_t cachedGeneration_ = 0;
  mutable std::array<Lookup, 4> cached_{};
  mutable std::size_t nextCached_ = 0;
};

class Variable final : public Target {
 public:
  Variable(std::string alias, std::string name) : variable_(std::move(alias), std::move(name)) {}
  Value eval(const EnvRef&) const override { return variable_.read(); }
  Value update(const EnvRef&, const Updater& fn, bool readsCurrent) const override {
    return variable_.update(fn, readsCurrent);
  }
  bool describe(ExpressionShape& out) const override { return variable_.describe(out); }

 private:
  NamedVariable variable_;
};

// (expr)->name, 3->name, &alias->name, alias->&name.
class DynamicAlias final : public Target {
 public:
  DynamicAlias(NodePtr alias, NodePtr name) : alias_(std::move(alias)), name_(std::move(name)) {}
  Value eval(const EnvRef& env) const override { return resolve(env).read(); }
  Value update(const EnvRef& env, const Updater& fn, bool readsCurrent) const override {
    return resolve(env).update(fn, readsCurrent);
  }

 private:
  NamedVariable resolve(const EnvRef& env) const {
    const Value alias = alias_->eval(env);
    const Value name = name_->eval(env);
    const bool areaNumber = alias.isNumber() && std::fabs(alias.num()) < 1e9;
    if (!name.isText() || !(alias.isText() || areaNumber)) fail(argumentError("->", {alias, name}));
    // An area number reaches the field source as its digits.
    std::string aliasText = areaNumber ? std::to_string(static_cast<long>(alias.num())) : upperName(alias.str());
    return NamedVariable(std::move(aliasText), upperName(name.str()));
  }

  NodePtr alias_, name_;
};

}  // namespace

NodePtr makeLocal(int depth, int index) { return std::make_unique<Local>(depth, index); }

NodePtr makeVariable(std::string alias, std::string name) {
  return std::make_unique<Variable>(std::move(alias), std::move(name));
}

NodePtr makeDynamicAlias(NodePtr alias, NodePtr name) {
  return std::make_unique<DynamicAlias>(std::move(alias), std::move(name));
}

}  // namespace gm::xbase::expr
