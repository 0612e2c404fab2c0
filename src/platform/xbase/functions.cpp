#include "platform/xbase/functions.h"

#include "platform/xbase/context.h"
#include "platform/xbase/error.h"
#include "platform/xbase/memvars.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {

const Value& Args::nil() {
  static const Value kNil;
  return kNil;
}

void FunctionTable::add(std::string_view name, NativeFunction function, Reach reach) {
  entries_[upperName(name)] = Entry{std::move(function), reach};
}

const FunctionTable::Entry* FunctionTable::find(std::string_view name) const {
  auto it = entries_.find(upperName(name));
  return it == entries_.end() ? nullptr : &it->second;
}

Value FunctionTable::call(std::string_view name, std::span<Value> args) const {
  const Entry* entry = find(name);
  if (!entry) {
    Error e = makeError(GenCode::NoFunc, "Undefined function", upperName(name));
    e.subCode = 1001;
    raise(std::move(e));
    return Value();
  }
  Args a(args);
  return entry->function(a);
}

FunctionTable& functions() {
  static FunctionTable table = [] {
    FunctionTable t;
    registerStandardFunctions(t);
    return t;
  }();
  return table;
}

}  // namespace gm::xbase
