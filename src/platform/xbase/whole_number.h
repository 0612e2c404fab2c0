// A number read from a file written by someone else: the whole text must
// be the number, where VAL() would read "1e308" as 1 and "2,5" as 2.
// Used by the readers of exchange and data-collector files. Pure function;
// safe from any thread.
#pragma once

#include <optional>
#include <string_view>

namespace gm::xbase {

// The number the whole text writes as VAL() reads it - blanks around it, a
// sign, digits, a point and digits, at least one digit - or none when any
// other character is there (an exponent, a comma, a letter) or no digit.
std::optional<double> parseWholeNumber(std::string_view text);

}  // namespace gm::xbase
