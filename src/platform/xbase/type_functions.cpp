// Type functions: VALTYPE, TYPE (the type of an expression given as text)
// and EMPTY.
#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/standard.h"
#include "platform/xbase/utility.h"

namespace gm::xbase {
namespace {

// Removes the context's error handler for the scope's life, so that errors
// throw instead of reaching the user.
class SilencedErrorHandler {
 public:
  explicit SilencedErrorHandler(Context& ctx) : ctx_(ctx), saved_(ctx.errorHandler()) { ctx_.setErrorHandler({}); }
  ~SilencedErrorHandler() { ctx_.setErrorHandler(std::move(saved_)); }
  SilencedErrorHandler(const SilencedErrorHandler&) = delete;
  SilencedErrorHandler& operator=(const SilencedErrorHandler&) = delete;

 private:
  Context& ctx_;
  ErrorHandler saved_;
};

Value valtype(Args& a) { return std::string(1, a[0].typeLetter()); }

// TYPE(text): the type letter of the expression's value; "UE" when the text
// does not compile, "UI" when it calls a function expressions may not call,
// "U" when it names what does not exist or fails otherwise.
Value type(Args& a) {
  if (!a[0].isText()) return argumentFailure("TYPE", a, 1121);
  const CompileResult compiled = tryCompile(a[0].str());
  if (!compiled.expression) return compiled.error && compiled.error->genCode == GenCode::Syntax ? "UE" : "U";
  SilencedErrorHandler silenced(context());
  try {
    return std::string(1, compiled.expression->eval().typeLetter());
  } catch (const RuntimeError& e) {
    if (e.error().genCode == GenCode::NoFunc) {
      const FunctionTable::Entry* entry = functions().find(e.error().operation);
      if (entry && entry->reach == Reach::Program) return "UI";
    }
    return "U";
  }
}

Value emptyFn(Args& a) { return isEmpty(a[0]); }

}  // namespace

bool isEmpty(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Nil: return true;
    case Value::Kind::Char:
    case Value::Kind::Memo: return v.str().find_first_not_of(" \t\r\n") == std::string::npos;
    case Value::Kind::Number: return v.num() == 0;
    case Value::Kind::Date: return v.date().empty();
    case Value::Kind::Logical: return !v.logical();
    case Value::Kind::Array: return v.array().empty();
    case Value::Kind::Block:
    case Value::Kind::Object: return false;
  }
  return false;
}

void registerTypeFunctions(FunctionTable& table) {
  table.add("VALTYPE", valtype, Reach::Pure);
  table.add("TYPE", type, Reach::Expressions);
  table.add("EMPTY", emptyFn, Reach::Pure);
}

}  // namespace gm::xbase
