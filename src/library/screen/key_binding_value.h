// A key's binding held in an xBase value, so that xBase code can keep the
// handler a key had and put it back later (RESTSETKEY, SETTABKLAW,
// SECSETT). The value is an object of class "KEYBINDING".
//
// Header only; one thread.
#pragma once

#include <memory>

#include "platform/console/keyboard.h"
#include "platform/xbase/value.h"

namespace gm::screen {

class KeyBindingObject final : public xbase::Object {
 public:
  explicit KeyBindingObject(console::KeyHandler handler) : handler(std::move(handler)) {}
  std::string_view className() const override { return "KEYBINDING"; }
  console::KeyHandler handler;
};

// {key, binding} for a key and the handler it had.
inline xbase::Value savedBinding(int code, console::KeyHandler handler) {
  return xbase::Value::makeArray(
      {code, xbase::Value(xbase::ObjectRef(std::make_shared<KeyBindingObject>(std::move(handler))))});
}

// Binds again every {key, binding} pair of the array; other elements are skipped.
inline void restoreBindings(console::Keyboard& keyboard, const xbase::Value& saved) {
  if (!saved.isArray()) return;
  for (const xbase::Value& pair : saved.array()) {
    if (!pair.isArray() || pair.array().size() < 2 || !pair.array()[1].isObject()) continue;
    if (auto* previous = dynamic_cast<KeyBindingObject*>(pair.array()[1].object().get()))
      keyboard.bind(static_cast<int>(pair.array()[0].numOr(0)), previous->handler);
  }
}

}  // namespace gm::screen
