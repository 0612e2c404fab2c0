// The xBase operators on values, as expressions and native code use them.
//
// Text comparison follows SET EXACT of the current context: with it off
// (the session default) "=" and the ordering operators compare a text only
// up to the length of the right operand ("abc" = "ab" is true, and
// "ab" = "" is true); with it on, trailing blanks are ignored and lengths
// count. "==" compares whole values exactly. Text order is the PL852
// collation. Operands of kinds that do not fit raise the argument error.
#pragma once

#include "platform/xbase/value.h"

namespace gm::xbase {

Value opPlus(const Value& a, const Value& b);
Value opMinus(const Value& a, const Value& b);
Value opMultiply(const Value& a, const Value& b);
Value opDivide(const Value& a, const Value& b);  // division by zero goes to the error handler
Value opModulo(const Value& a, const Value& b);
Value opPower(const Value& a, const Value& b);
Value opNegate(const Value& a);

bool opEqual(const Value& a, const Value& b);       // =
bool opExactEqual(const Value& a, const Value& b);  // ==
bool opNotEqual(const Value& a, const Value& b);    // != <> #
bool opLess(const Value& a, const Value& b);
bool opLessEqual(const Value& a, const Value& b);
bool opGreater(const Value& a, const Value& b);
bool opGreaterEqual(const Value& a, const Value& b);
bool opContains(const Value& a, const Value& b);  // a $ b; an empty a gives false

// .T. when the value is a logical true; a non-logical raises the argument
// error for the named operation.
bool truth(const Value& v, const char* operation);

}  // namespace gm::xbase
