/*
 * Builds error descriptions and puts them to the session's handler. raise() returns the handler's
 * answer if the error permits that action; with no handler, or any other answer, it throws.
 */
#include "platform/xbase/error.h"

#include "platform/xbase/context.h"

namespace gm::xbase {

ErrorAnswer raise(Error e) {
  Context& ctx = context();
  // Filled in only when empty, so an error that already names its routine keeps its place of
  // origin.
  if (e.routine.empty() && !ctx.callStack().empty()) {
    e.routine = ctx.callStack().back().routine;
    e.line = ctx.callStack().back().line;
  }
  if (const ErrorHandler& handler = ctx.errorHandler()) {
    ErrorAnswer answer = handler(e);
    using A = ErrorAnswer::Action;
    // Throw matches none of these cases and so leads to the exception below.
    const bool allowed = (answer.action == A::Substitute && e.canSubstitute) ||
                         (answer.action == A::Default && e.canDefault) || (answer.action == A::Retry && e.canRetry);
    if (allowed) return answer;
  }
  throw RuntimeError(std::move(e));
}

Value raiseForValue(Error e) {
  e.canSubstitute = true;
  return raise(std::move(e)).value;
}

Error makeError(GenCode code, std::string_view description, std::string_view operation) {
  Error e;
  e.genCode = code;
  e.description = std::string(description);
  e.operation = std::string(operation);
  return e;
}

Error argumentError(std::string_view operation, ValueList args, int subCode) {
  Error e = makeError(GenCode::Arg, "Argument error", operation);
  e.args = std::move(args);
  e.subCode = subCode;
  return e;
}

Value errorValue(Error e) { return Value(std::make_shared<ErrorObject>(std::move(e))); }

}  // namespace gm::xbase
