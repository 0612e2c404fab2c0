/*
 * Keeps a stack of bindings for each upper-cased name, with the visible one at the back, so lookup
 * and assignment only touch the back. Beside it, frames_ lists the names each frame declared
 * private, and a Frame's end uses that list to remove its bindings and uncover what they hid.
 * Stacks that become empty are erased from the map.
 */
#include "platform/xbase/memvars.h"

#include <algorithm>
#include <cassert>

namespace gm::xbase {

std::string upperName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The outermost frame exists from the start, so push() has a frame to record privates in even when
// no Frame is open.
MemvarStore::MemvarStore() { frames_.emplace_back(); }
MemvarStore::~MemvarStore() = default;

// Keeps a reference, so the store must outlive the Frame.
MemvarStore::Frame::Frame(MemvarStore& store) : store_(store) { store_.frames_.emplace_back(); }
MemvarStore::Frame::~Frame() { store_.popFrame(); }

void MemvarStore::popFrame() {
  assert(frames_.size() > 1);
  const int depth = static_cast<int>(frames_.size()) - 1;
  for (const std::string& name : frames_.back()) {
    auto it = vars_.find(name);
    // The name may already be gone through release(), or be listed twice after a release and a new
    // declaration.
    if (it == vars_.end()) continue;
    auto& stack = it->second;
    stack.erase(std::remove_if(stack.begin(), stack.end(),
                               [depth](const Binding& b) { return b.scope == Scope::Private && b.frame == depth; }),
                stack.end());
    if (stack.empty()) vars_.erase(it);
  }
  frames_.pop_back();
}

void MemvarStore::push(std::string_view name, Value initial, Scope scope) {
  std::string key = upperName(name);
  const int depth = scope == Scope::Public ? 0 : static_cast<int>(frames_.size()) - 1;
  auto& stack = vars_[key];
  // The value lives on the heap so that pointers from find() survive when the stack grows or
  // shifts.
  Binding b{std::make_unique<Value>(std::move(initial)), scope, depth};
  if (scope == Scope::Public) {
    // A public sits beneath every private of its name.
    stack.insert(stack.begin(), std::move(b));
  } else {
    stack.push_back(std::move(b));
    frames_.back().push_back(std::move(key));
  }
}

void MemvarStore::declarePublic(std::string_view name, Value initial) {
  if (!exists(name)) push(name, std::move(initial), Scope::Public);
}

void MemvarStore::declarePrivate(std::string_view name, Value initial) {
  const int depth = static_cast<int>(frames_.size()) - 1;
  auto it = vars_.find(upperName(name));
  if (it != vars_.end() && !it->second.empty()) {
    Binding& top = it->second.back();
    // Checking the back is enough, since a private of the innermost frame is always the last one
    // pushed.
    if (top.scope == Scope::Private && top.frame == depth) {
      *top.value = std::move(initial);
      return;
    }
  }
  push(name, std::move(initial), Scope::Private);
}

void MemvarStore::declarePrivateIfAbsent(std::string_view name, Value initial) {
  if (!exists(name)) push(name, std::move(initial), Scope::Private);
}

Value* MemvarStore::find(std::string_view name) {
  auto it = vars_.find(upperName(name));
  if (it == vars_.end() || it->second.empty()) return nullptr;
  return it->second.back().value.get();
}

const Value* MemvarStore::find(std::string_view name) const {
  return const_cast<MemvarStore*>(this)->find(name);
}

Scope MemvarStore::scopeOf(std::string_view name) const {
  // at() throws std::out_of_range for an unknown name.
  return vars_.at(upperName(name)).back().scope;
}

Value& MemvarStore::assign(std::string_view name, Value value) {
  if (Value* v = find(name)) {
    *v = std::move(value);
    return *v;
  }
  push(name, std::move(value), Scope::Private);
  return *find(name);
}

void MemvarStore::release(std::string_view name) {
  auto it = vars_.find(upperName(name));
  if (it == vars_.end() || it->second.empty()) return;
  // Uncovers the next binding of the name, if there is one. The entry in frames_ stays, which
  // popFrame() allows for.
  it->second.pop_back();
  if (it->second.empty()) vars_.erase(it);
}

void MemvarStore::forEachVisible(
    const std::function<void(const std::string& name, Scope, const Value&)>& visit) const {
  // `visit` must not add or release variables, as that would change the map during the walk.
  for (const auto& [name, stack] : vars_)
    if (!stack.empty()) visit(name, stack.back().scope, *stack.back().value);
}

}  // namespace gm::xbase
