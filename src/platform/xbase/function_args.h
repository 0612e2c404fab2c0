// Small helpers shared by the standard functions' registration files: the
// classic argument and overflow errors of a function, the size limits of
// what the functions build, and tolerant reads of optional numeric
// arguments.
//
// Used by the *_functions.cpp files and the operators. Reads the current
// context through raise() (error.h); no state of its own.
#pragma once

#include <string_view>

#include "platform/xbase/functions.h"

namespace gm::xbase {

// Raises the argument error of `function` with the call's arguments and
// returns what the error handler substitutes (raise() throws otherwise).
Value argumentFailure(std::string_view function, const Args& args, int subCode = 0);

// The longest text and the longest array the functions build, and the most
// elements ARRAY() makes in all its dimensions; larger requests
// (SPACE(1e9) in a typed condition, ARRAY(1000, 1000, 1000) in an index
// header) fail with an error instead of exhausting memory and time.
inline constexpr long long kMaxTextLength = 16LL * 1024 * 1024;
inline constexpr long long kMaxArrayLength = 16LL * 1024 * 1024;
inline constexpr long long kMaxArrayElements = 1024LL * 1024;

// Raises the string overflow error of `function` (a text beyond
// kMaxTextLength) and returns what the handler substitutes.
Value overflowFailure(std::string_view function, const Args& args);

// The argument as a whole number (truncated toward zero), or `fallback` when
// it is not a number. Values beyond the int range are clamped.
int intArg(const Value& v, int fallback);

}  // namespace gm::xbase
