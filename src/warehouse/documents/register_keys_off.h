// The document register's navigation keys (PgDn, PgUp, the arrows, Home,
// End, F10) let go for the life of a dialog started from the register -
// the generation of a document, a register tool - so that the dialog's
// fields get those keys, and bound again when it ends (SECUNSETT and
// SECSETT of the register engine, called by name). Harmless outside a
// register. Scope object; one thread.
#pragma once

#include "platform/xbase/functions.h"

namespace gm::documents {

class RegisterKeysOff {
 public:
  RegisterKeysOff() { call("SECUNSETT"); }
  ~RegisterKeysOff() { call("SECSETT"); }
  RegisterKeysOff(const RegisterKeysOff&) = delete;
  RegisterKeysOff& operator=(const RegisterKeysOff&) = delete;

 private:
  static void call(const char* name) {
    if (xbase::functions().find(name) != nullptr) xbase::functions().call(name, xbase::ValueList{});
  }
};

}  // namespace gm::documents
