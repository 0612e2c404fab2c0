/*
 * Keeps one function table for the process and finds entries by upper-cased name. The table is
 * built on first use with the standard functions; buildFunctionTable then adds the layers and
 * freezes it, after which add throws. FunctionOverride changes an entry in place, past the freeze,
 * and its destructor puts the saved one back.
 */
#include "platform/xbase/functions.h"

#include <stdexcept>

#include "platform/xbase/context.h"
#include "platform/xbase/error.h"
#include "platform/xbase/memvars.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {

namespace {

Value undefinedFunction(std::string_view name) {
  Error e = makeError(GenCode::NoFunc, "Undefined function", upperName(name));
  e.subCode = 1001;
  raise(std::move(e));
  return Value();
}

FunctionTable& processTable() {
  static FunctionTable table = [] {
    FunctionTable t;
    registerStandardFunctions(t);
    return t;
  }();
  return table;
}

}  // namespace

const Value& Args::nil() {
  static const Value kNil;
  return kNil;
}

void FunctionTable::add(std::string_view name, NativeFunction function, Reach reach) {
  if (frozen_) throw std::logic_error("function table frozen: " + std::string(name));
  entries_[upperName(name)] = Entry{std::move(function), reach};
}

const FunctionTable::Entry* FunctionTable::find(std::string_view name) const {
  auto it = entries_.find(upperName(name));
  return it == entries_.end() || !it->second.present ? nullptr : &it->second;
}

Value FunctionTable::call(std::string_view name, std::span<Value> args) const {
  const Entry* entry = find(name);
  if (!entry) return undefinedFunction(name);
  Args a(args);
  return entry->function(a);
}

const FunctionTable& functions() { return processTable(); }

void buildFunctionTable(std::span<const FunctionRegistrar> layers) {
  FunctionTable& table = processTable();
  if (table.frozen()) return;
  for (FunctionRegistrar layer : layers) layer(table);
  table.freeze();
}

// A new name gets an empty entry from operator[]; unordered_map does not move its elements, so
// entry_ stays valid as others are added.
FunctionOverride::FunctionOverride(std::string_view name, NativeFunction function, Reach reach)
    : entry_(processTable().entries_[upperName(name)]), saved_(entry_) {
  // No function means the name was new: what is restored later is a withdrawn entry that still
  // raises the error when called through a kept pointer.
  if (!saved_.function) saved_ = {[upper = upperName(name)](Args&) { return undefinedFunction(upper); }, reach, false};
  entry_ = {std::move(function), reach, true};
}

FunctionOverride::~FunctionOverride() { entry_ = std::move(saved_); }

// A vector does not promise the order in which it destroys its elements, hence the explicit
// popping from the back.
FunctionOverrides::~FunctionOverrides() {
  while (!overrides_.empty()) overrides_.pop_back();
}

void FunctionOverrides::add(std::string_view name, NativeFunction function, Reach reach) {
  overrides_.push_back(std::make_unique<FunctionOverride>(name, std::move(function), reach));
}

}  // namespace gm::xbase
