// The function table: native routines registered under upper-case names and
// called by name (from expression text, from hooks whose names are built at
// run time, and from C++ code that must reach a higher layer by name).
// C++ code calls a function of its own layer or of a lower one directly,
// never through the table.
//
// Every source file registers its functions with one line each, next to
// their code, in a `register...Functions(FunctionTable&)` routine; each layer
// gathers its routines in one register function, and the program names the
// layers once (app/program_functions.h), the same list for the program and
// the tests. buildFunctionTable() runs that list once and freezes the table:
// from then on it is only read, so threads may share it.
//
// A function marked `Reach::Expressions` may be called from expression text
// (index keys, conditions, filters, stored settings); such a function must
// not touch files, processes or the environment. `Reach::Pure` functions
// have no effect at all besides their result (they change no variable,
// array or setting): only they may be called from text compiled in the pure
// mode (expression.h), such as the keys read from an index file.
// `Reach::Program` functions are called by name from the program only.
//
// Entries stay in place for the life of the process (compiled expressions
// keep pointers to them).
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    bool present = true;  // false: withdrawn (calls raise "no function")
  };

  // Adds or replaces a function; a frozen table refuses (std::logic_error).
  void add(std::string_view name, NativeFunction function, Reach reach);
  // The entry of that name (any case), or nullptr.
  const Entry* find(std::string_view name) const;

  // Calls the function; a missing name raises the "no function" error.
  Value call(std::string_view name, std::span<Value> args) const;
  Value call(std::string_view name, ValueList args) const { return call(name, std::span<Value>(args)); }

  void freeze() { frozen_ = true; }
  bool frozen() const { return frozen_; }

 private:
  friend class FunctionOverride;
  std::unordered_map<std::string, Entry> entries_;
  bool frozen_ = false;
};

using FunctionRegistrar = void (*)(FunctionTable&);

// The process's function table: the runtime's standard functions from the
// first use, the layers' functions once buildFunctionTable() ran.
const FunctionTable& functions();

// Registers the layers' functions in the process's table, in order, and
// freezes it. Only the first call registers; later ones do nothing.
void buildFunctionTable(std::span<const FunctionRegistrar> layers);

// A test's stand-in for one function of the process's table: replaces the
// function of that name (or adds it) for the scope's life, then puts back
// what was there (a name that was missing is withdrawn again). Tests only:
// one thread, while no other thread reads the table.
class FunctionOverride {
 public:
  FunctionOverride(std::string_view name, NativeFunction function, Reach reach = Reach::Program);
  ~FunctionOverride();
  FunctionOverride(const FunctionOverride&) = delete;
  FunctionOverride& operator=(const FunctionOverride&) = delete;

 private:
  FunctionTable::Entry& entry_;
  FunctionTable::Entry saved_;
};

// A test's set of stand-ins (a register's hooks, say), put back in the
// reverse order of their adding when the set ends, so a name overridden
// twice gets its first function back.
class FunctionOverrides {
 public:
  FunctionOverrides() = default;
  ~FunctionOverrides();
  FunctionOverrides(const FunctionOverrides&) = delete;
  FunctionOverrides& operator=(const FunctionOverrides&) = delete;

  void add(std::string_view name, NativeFunction function, Reach reach = Reach::Program);

 private:
  std::vector<std::unique_ptr<FunctionOverride>> overrides_;
};

}  // namespace gm::xbase
