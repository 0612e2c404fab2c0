// Numbers in a fixed column with a decimal comma, as the "@E" pictures show
// amounts but without thousands points: the form quantities and prices take
// in the lists and views that lay them out in columns of their own width.
// Pure function; safe from any thread.
#pragma once

#include <string>

namespace gm::xbase {

// x rounded to `decimals` places, right-aligned in `width` characters with a
// comma before the decimals; `width` asterisks when it does not fit.
std::string formatNumberWithComma(double x, int width, int decimals);

}  // namespace gm::xbase
