/*
 * Binds keys to one hook that calls the xBase function TABKLAW, and puts the earlier bindings back
 * afterwards. The bindings replaced are kept as an xBase array, which either a LookupKeys object
 * restores when destroyed or the program hands back through SETTABKLAW.
 */
#include "library/screen/lookup_keys.h"

#include "library/screen/form_reader.h"
#include "library/screen/key_binding_value.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

void callLookupHook(int) {
  const std::vector<xbase::CallFrame>& stack = xbase::context().callStack();
  const FormField* field = activeField();
  // Passes the routine and line of the top call frame, or an empty text and 0 when nothing is
  // running, and the active field's name if there is one.
  xbase::ValueList args{stack.empty() ? xbase::Value("") : xbase::Value(stack.back().routine),
                        stack.empty() ? 0 : stack.back().line,
                        field != nullptr ? xbase::Value(field->get->name()) : xbase::Value()};
  xbase::functions().call("TABKLAW", args);
}

}  // namespace

xbase::Value bindLookupKeys(console::Keyboard& keyboard, const std::vector<int>& keys) {
  xbase::ValueList saved;
  // What bind() returns is stored with its key code, so restoreBindings can undo each key.
  for (const int code : keys) saved.push_back(savedBinding(code, keyboard.bind(code, callLookupHook)));
  return xbase::Value::makeArray(std::move(saved));
}

LookupKeys::~LookupKeys() { restoreBindings(keyboard_, saved_); }

LookupKeysOff::LookupKeysOff(console::Keyboard& keyboard, const std::vector<int>& keys) {
  // Each key gets an empty handler for as long as this object lives.
  for (int code : keys) off_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, code, console::KeyHandler{}));
}

void registerLookupKeyFunctions(xbase::FunctionTable& table) {
  table.add("SETTABKLAW", [](xbase::Args& a) -> xbase::Value {
    console::Console* console = console::currentConsole();
    if (console == nullptr) return xbase::Value();
    // An array is taken as the set an earlier call returned and is restored; any other argument
    // binds the keys and returns such a set.
    if (a[0].isArray()) {
      restoreBindings(console->keyboard(), a[0]);
      return xbase::Value();
    }
    return bindLookupKeys(console->keyboard());
  }, xbase::Reach::Program);
}

}  // namespace gm::screen
