/*
 * Fills the function table with the utility functions: the rounding, serialising, dictionary, date
 * and type test groups first, then BNEW, BON and BEZ as short lambdas over bitsOn and withoutByte.
 */
#include "platform/xbase/date_helpers.h"
#include "platform/xbase/dictionary.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "platform/xbase/serialise.h"
#include "platform/xbase/utility.h"

#include <algorithm>

namespace gm::xbase {
namespace {

// The fraction is cut off toward zero, so 5.9 gives 5. Anything but a number counts as 0, so BON
// with a text as its mask returns the set unchanged.
std::int64_t wholeNumber(const Value& v) { return v.isNumber() ? static_cast<std::int64_t>(v.num()) : 0; }

}  // namespace

std::string withoutByte(std::string_view text, char removed) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), removed), out.end());
  return out;
}

std::int64_t bitsOn(std::int64_t set, std::int64_t mask) { return set | mask; }

void registerUtilityFunctions(FunctionTable& table) {
  registerRoundingFunctions(table);
  registerSerialiseFunctions(table);
  registerDictionaryFunctions(table);
  registerDateHelperFunctions(table);
  registerTypeTestFunctions(table);

  table.add("BNEW", [](Args&) { return Value(0); }, Reach::Expressions);
  table.add("BON", [](Args& args) {
    return Value(static_cast<double>(bitsOn(wholeNumber(args[0]), wholeNumber(args[1]))));
  }, Reach::Expressions);
  table.add("BEZ", [](Args& args) -> Value {
    if (!args[0].isText()) return argumentFailure("BEZ", args);
    const std::string_view removed = args[1].strOr({});
    // Just the first byte of the second argument is removed; an empty or non-text one leaves the
    // text as it is.
    return removed.empty() ? Value(args[0].str()) : Value(withoutByte(args[0].str(), removed.front()));
  }, Reach::Expressions);
}

}  // namespace gm::xbase
