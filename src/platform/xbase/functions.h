// The function table: native routines registered under upper-case names and
// called by name (from expression text, from hooks whose names are built at
// run time, and from C++).
//
// Every module registers its functions with one line next to their code, in
// a `register...Functions(FunctionTable&)` routine called at start-up; after
// start-up the table is only read, so threads may share it.
//
// A function marked `Reach::Expressions` may be called from expression text
// (index keys, conditions, filters, stored settings); such a function must
// not touch files, processes or the environment. `Reach::Pure` functions
// have no effect at all besides their result (they change no variable,
// array or setting): only they may be called from text compiled in the pure
// mode (expression.h), such as the keys read from an index file.
// `Reach::Program` functions are called by name from the program only.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/xbase/value.h"

namespace gm::xbase {

// The arguments of a call. Missing arguments read as NIL. Arguments passed
// by reference (@name in expression text) are written back after the call,
// so a function may assign to them.
class Args {
 public:
  explicit Args(std::span<Value> values) : values_(values) {}
  std::size_t size() const { return values_.size(); }
  const Value& operator[](std::size_t i) const { return i < values_.size() ? values_[i] : nil(); }
  // A writable argument; requires i < size().
  Value& ref(std::size_t i) { return values_[i]; }
  std::span<Value> all() const { return values_; }

 private:
  static const Value& nil();
  std::span<Value> values_;
};

using NativeFunction = std::function<Value(Args&)>;

enum class Reach { Pure, Expressions, Program };

class FunctionTable {
 public:
  struct Entry {
    NativeFunction function;
    Reach reach;
  };

  void add(std::string_view name, NativeFunction function, Reach reach);
  // The entry of that name (any case), or nullptr.
  const Entry* find(std::string_view name) const;

  // Calls the function; a missing name raises the "no function" error.
  Value call(std::string_view name, std::span<Value> args) const;
  Value call(std::string_view name, ValueList args) const { return call(name, std::span<Value>(args)); }

 private:
  std::unordered_map<std::string, Entry> entries_;
};

// The process's function table, with the runtime's standard functions
// registered on first use.
FunctionTable& functions();

}  // namespace gm::xbase
