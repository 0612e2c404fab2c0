// Trapped execution: a code block run, or an expression text compiled, with
// every run-time error caught and returned instead of reaching the session's
// error handler (ERREXECUTE, S2B). Used wherever an expression or a block
// comes from a file or a setting.
//
// While a trap is active every error is thrown to it - division by zero
// included: under ERREXECUTE 10/0 is an error (returned with generic code
// 5), not the 0 the session's handler would substitute, so callers checking
// a typed formula learn that it failed. The session's handler is put back
// when the trap ends, however it ends.
//
// Acts on the current context; not thread-safe.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

// Puts the current context's error handler aside for the scope's life, so
// that every error is thrown.
class ErrorTrap {
 public:
  ErrorTrap();
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  xbase::Context& context_;
  xbase::ErrorHandler saved_;
};

struct TrappedResult {
  xbase::Value value;                 // the block's value; NIL after an error
  std::optional<xbase::Error> error;  // the error that stopped it
};

// Calls the block (any value; a non-block is an argument error) with the
// arguments under a trap.
TrappedResult executeTrapped(const xbase::Value& block, std::span<xbase::Value> args);

// S2B: "{|" + parameters + "| " + text + " }" compiled under a trap; NIL when
// the text is empty (blanks only) or does not compile.
xbase::Value blockFromText(std::string_view text, std::string_view parameters);

// ERREXECUTE(@result, block, arg1 ... arg10) and S2B(text, parameters).
void registerTrappedExecutionFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
