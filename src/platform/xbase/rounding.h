// Rounding that survives binary floating-point error, and comparisons of
// numbers within a number of decimals. Every stored amount passes through
// xround(); EQ/GT/GE compare amounts as they would print.
//
// Pure functions; safe from any thread. The registered XROUND, EQ, GT and GE
// (Reach::Expressions) are thin wrappers.
#pragma once

namespace gm::xbase {

class FunctionTable;

// x rounded half away from zero to `decimals` places (at most 16). A value
// whose scaled fraction lies within 0.000005 of a whole unit counts as that
// unit, so 2.675 (held as 2.67499...) gives 2.68. The result is read back
// from its text with 29 - decimals integer places (a larger value reads as
// 0, as its asterisks do). Negative decimals round to tens, hundreds ... as
// ROUND() does.
double xround(double x, int decimals);

// The operand as the tolerant comparisons see it: formatted with 20 integer
// places and `decimals` places (0 or fewer: whole numbers), rounding half
// away from zero, and read back; a value too wide reads as 0.
double tolerantValue(double x, int decimals);

inline constexpr int kDefaultComparisonDecimals = 2;

// a = b, a > b, a >= b after both are taken by tolerantValue().
bool tolerantEqual(double a, double b, int decimals = kDefaultComparisonDecimals);
bool tolerantGreater(double a, double b, int decimals = kDefaultComparisonDecimals);
bool tolerantGreaterOrEqual(double a, double b, int decimals = kDefaultComparisonDecimals);

void registerRoundingFunctions(FunctionTable& table);

}  // namespace gm::xbase
