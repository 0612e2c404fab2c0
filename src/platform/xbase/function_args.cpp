/*
 * Raises function errors that carry the call's arguments, and reads optional numeric arguments as
 * ints.
 */
#include "platform/xbase/function_args.h"

#include <cmath>
#include <limits>

#include "platform/xbase/error.h"

namespace gm::xbase {

Value argumentFailure(std::string_view function, const Args& args, int subCode) {
  return raiseForValue(argumentError(function, ValueList(args.all().begin(), args.all().end()), subCode));
}

Value overflowFailure(std::string_view function, const Args& args) {
  Error e = makeError(GenCode::StrOverflow, "String overflow", function);
  e.args.assign(args.all().begin(), args.all().end());
  return raiseForValue(std::move(e));
}

int intArg(const Value& v, int fallback) {
  // NaN is caught first because it would slip past both range tests, and those precede the cast
  // because casting an out-of-range double is undefined. 2.9 gives 2, -2.9 gives -2, 1e12 the int
  // maximum.
  if (!v.isNumber() || std::isnan(v.num())) return fallback;
  const double t = std::trunc(v.num());
  if (t <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (t >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(t);
}

}  // namespace gm::xbase
