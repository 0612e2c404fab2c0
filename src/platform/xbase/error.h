// Run-time errors of the xBase runtime.
//
// An error is described by an `Error` (the classic error object: generic
// code, subsystem, subcode, operating-system code, severity, texts,
// arguments and what the handler may answer). Code that meets an error calls
// `raise()`, which asks the session's error handler (see context.h):
//   - Substitute: the operation yields the handler's value (division by zero
//     yields 0 under the session's handler);
//   - Default: the operation fails quietly and reports failure its own way;
//   - Retry: the operation is tried again;
//   - otherwise `raise()` throws `RuntimeError`, caught by the session's
//     top level or by trapped execution (ERREXECUTE).
// No other exception type crosses a subsystem boundary.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/xbase/value.h"

namespace gm::xbase {

// Generic error codes of the classic runtime.
enum class GenCode : int {
  Arg = 1,
  Bound = 2,
  StrOverflow = 3,
  NumOverflow = 4,
  ZeroDiv = 5,
  NumErr = 6,
  Syntax = 7,
  Complexity = 8,
  Mem = 11,
  NoFunc = 12,
  NoMethod = 13,
  NoVar = 14,
  NoAlias = 15,
  NoVarMethod = 16,
  BadAlias = 17,
  DupAlias = 18,
  Create = 20,
  Open = 21,
  Close = 22,
  Read = 23,
  Write = 24,
  Print = 25,
  Unsupported = 30,
  Limit = 31,
  Corruption = 32,
  DataType = 33,
  DataWidth = 34,
  NoTable = 35,
  NoOrder = 36,
  Shared = 37,
  Unlocked = 38,
  ReadOnly = 39,
  AppendLock = 40,
  Lock = 41,
};

enum class Severity : int { Warning = 1, Error = 2, Catastrophic = 3 };

struct Error {
  GenCode genCode = GenCode::Arg;
  std::string subSystem = "BASE";
  int subCode = 0;
  int osCode = 0;
  Severity severity = Severity::Error;
  std::string description;
  std::string fileName;
  std::string operation;
  ValueList args;
  bool canDefault = false;
  bool canRetry = false;
  bool canSubstitute = false;
  int tries = 0;
  // Where in expression text a compile error was found (0-based), or -1.
  int position = -1;
  // Routine where the error arose (top of the call stack) and its line.
  std::string routine;
  int line = 0;
};

// The error as a runtime object, so that it can be held in a Value
// (ERREXECUTE returns it).
class ErrorObject final : public Object {
 public:
  explicit ErrorObject(Error e) : error(std::move(e)) {}
  std::string_view className() const override { return "ERROR"; }
  Error error;
};

// Thrown by raise() when the handler does not answer the error.
class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(Error e) : error_(std::make_shared<Error>(std::move(e))) {}
  const Error& error() const { return *error_; }
  const char* what() const noexcept override { return error_->description.c_str(); }

 private:
  std::shared_ptr<Error> error_;
};

struct ErrorAnswer {
  enum class Action { Throw, Substitute, Default, Retry };
  Action action = Action::Throw;
  Value value;  // for Substitute
};

// Asks the current context's error handler; throws RuntimeError when the
// handler answers Throw (or an answer the error does not allow).
ErrorAnswer raise(Error e);

// raise() for an operation whose result the handler may substitute; returns
// that result (throws otherwise).
Value raiseForValue(Error e);

// Short-hands for the common argument and type errors of the runtime.
Error argumentError(std::string_view operation, ValueList args = {}, int subCode = 0);
Error makeError(GenCode code, std::string_view description, std::string_view operation = {});

// The error as an object value.
Value errorValue(Error e);

}  // namespace gm::xbase
