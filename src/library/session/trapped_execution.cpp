/*
 * Runs or compiles code with the context's error handler set aside, so that a RuntimeError reaches
 * the catch here and comes back as a value. The trap is a local object, so the handler returns on
 * both the normal and the failing path. ERREXECUTE and S2B only unpack their arguments and pass
 * the outcome on.
 */
#include "library/session/trapped_execution.h"

#include <vector>

#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

using xbase::Value;

constexpr std::size_t kMaxBlockArguments = 10;

}  // namespace

// The handler must be saved before it is cleared. Nested traps save and restore the empty handler,
// so the outer one keeps trapping.
ErrorTrap::ErrorTrap() : context_(xbase::context()), saved_(context_.errorHandler()) {
  context_.setErrorHandler(nullptr);
}

ErrorTrap::~ErrorTrap() { context_.setErrorHandler(std::move(saved_)); }

TrappedResult executeTrapped(const Value& block, std::span<Value> args) {
  ErrorTrap trap;
  try {
    return {xbase::evalBlock(block, args), std::nullopt};
  } catch (const xbase::RuntimeError& failure) {
    return {Value(), failure.error()};
  }
}

Value blockFromText(std::string_view text, std::string_view parameters) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return Value();
  ErrorTrap trap;
  try {
    // Text "x + 1" with parameters "x" compiles as "{|x| x + 1 }".
    return Value(xbase::compileBlock("{|" + std::string(parameters) + "| " + std::string(text) + " }"));
  } catch (const xbase::RuntimeError&) {
    return Value();
  }
}

void registerTrappedExecutionFunctions(xbase::FunctionTable& table) {
  table.add(
      "ERREXECUTE",
      [](xbase::Args& args) -> Value {
        std::vector<Value> blockArgs;
        for (std::size_t i = 2; i < args.size() && blockArgs.size() < kMaxBlockArguments; ++i)
          blockArgs.push_back(args[i]);
        TrappedResult result = executeTrapped(args[1], blockArgs);
        // Written after an error too, so the caller's variable becomes NIL and keeps no stale
        // result.
        if (args.size() > 0) args.ref(0) = result.value;
        return result.error ? xbase::errorValue(std::move(*result.error)) : Value();
      },
      xbase::Reach::Program);
  table.add(
      "S2B", [](xbase::Args& args) { return blockFromText(args[0].strOr(""), args[1].strOr("")); },
      xbase::Reach::Program);
}

}  // namespace gm::session
