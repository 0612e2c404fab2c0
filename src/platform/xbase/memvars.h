// Memory variables: PUBLIC and PRIVATE, with the dynamic scope of xBase.
//
// A routine that declares privates opens a `Frame` (RAII, usually through
// `Routine` of context.h). A private hides any variable of the same name
// until its frame ends; a callee sees its callers' privates by name. Publics
// live until the store ends (or are released explicitly). Names are
// case-insensitive and kept whole (not cut to ten characters).
//
// One store per context (session or register thread); not thread-safe.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::xbase {

enum class Scope { Public, Private };

class MemvarStore {
 public:
  MemvarStore();
  ~MemvarStore();
  MemvarStore(const MemvarStore&) = delete;
  MemvarStore& operator=(const MemvarStore&) = delete;

  // A declaration frame. Privates declared while it is the innermost frame
  // vanish when it ends. Frames must end in the reverse order of opening.
  class Frame {
   public:
    explicit Frame(MemvarStore& store);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

   private:
    MemvarStore& store_;
  };

  // PUBLIC name: creates the public with .F. when no variable of that name is
  // visible; an existing one is left as it is (as xBase does).
  void declarePublic(std::string_view name, Value initial = Value(false));
  // PRIVATE name: a new variable of the innermost frame, hiding any visible
  // one of that name. Declaring the same name twice in one frame reuses it.
  void declarePrivate(std::string_view name, Value initial = Value());
  // Declares a private only when no variable of that name is visible.
  void declarePrivateIfAbsent(std::string_view name, Value initial = Value());

  // The visible variable, or nullptr. The pointer stays valid until the
  // variable is released or its frame ends.
  Value* find(std::string_view name);
  const Value* find(std::string_view name) const;
  bool exists(std::string_view name) const { return find(name) != nullptr; }
  // The visible variable's scope; requires exists(name).
  Scope scopeOf(std::string_view name) const;

  // Assignment to a name: the visible variable, or a new private of the
  // innermost frame when none is visible.
  Value& assign(std::string_view name, Value value);

  // Removes the visible variable of that name (RELEASE).
  void release(std::string_view name);

  // Visits every visible variable (the innermost binding of each name), in
  // no particular order.
  void forEachVisible(const std::function<void(const std::string& name, Scope, const Value&)>& visit) const;

 private:
  struct Binding {
    std::unique_ptr<Value> value;
    Scope scope;
    int frame;  // depth of the declaring frame; 0 for publics
  };
  void push(std::string_view name, Value initial, Scope scope);
  void popFrame();

  std::unordered_map<std::string, std::vector<Binding>> vars_;
  std::vector<std::vector<std::string>> frames_;  // names declared per frame; frames_[0] is the outermost
};

// Upper-cases an ASCII identifier (variable and function names).
std::string upperName(std::string_view name);

}  // namespace gm::xbase
