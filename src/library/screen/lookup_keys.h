// The lookup keys of register forms: Tab, Ctrl+F1 and Alt+F1 bound to the
// module's global hook TABKLAW(procedure, line, variable), which picks the
// lookup by the session mode and the field being edited (variable: the
// name of the active field's variable, NIL outside a field).
//
// SETTABKLAW() binds them and gives the previous bindings as a value;
// SETTABKLAW(saved) puts those back. LookupKeys does both for a scope.
// Needs the console; one thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/console/keyboard.h"
#include "platform/console/keys.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

inline const std::vector<int> kLookupKeys = {console::key::Tab, console::key::ctrlF(1), console::key::altF(1)};

// Binds the keys (the three by default) to TABKLAW; the previous bindings
// as {{key, binding}, ...}.
xbase::Value bindLookupKeys(console::Keyboard& keyboard, const std::vector<int>& keys = kLookupKeys);

class LookupKeys {
 public:
  explicit LookupKeys(console::Keyboard& keyboard, const std::vector<int>& keys = kLookupKeys)
      : keyboard_(keyboard), saved_(bindLookupKeys(keyboard, keys)) {}
  ~LookupKeys();
  LookupKeys(const LookupKeys&) = delete;
  LookupKeys& operator=(const LookupKeys&) = delete;

 private:
  console::Keyboard& keyboard_;
  xbase::Value saved_;
};

// The keys unbound for a scope - a dialog whose fields look up by
// themselves, a register group that keeps them off - and their previous
// bindings back at the end.
class LookupKeysOff {
 public:
  explicit LookupKeysOff(console::Keyboard& keyboard, const std::vector<int>& keys = kLookupKeys);
  LookupKeysOff(const LookupKeysOff&) = delete;
  LookupKeysOff& operator=(const LookupKeysOff&) = delete;

 private:
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> off_;
};

// SETTABKLAW.
void registerLookupKeyFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
