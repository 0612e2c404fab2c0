// Pictures: the display formats of TRANSFORM() and of the console's field
// editor. A picture is an optional function part, "@" and letters up to the
// first blank, then a template:
//   functions  !  upper case            B  numbers left-justified
//              C  " CR" after positives X  " DB" after negatives
//              (  negatives in ( )      Z  blank when zero
//              E  "," and "." swapped in numbers, dates day first
//              R  template literals inserted into text (else they replace)
//              D  dates in the session's format   S<n>  shown n wide
//              K  and others: kept in `functions` for the field editor
//   template   numbers: 9 # digits, $ * digits with that fill in front,
//              "." the decimal point, "," a thousands separator, other
//              characters literal; a number too wide shows asterisks.
//              text: X 9 A N # L (upper case with @!), ! upper case,
//              Y (Y or N), other characters literal.
//              logicals: L # (T or F), Y (Y or N).
//
// transform() reads the current context's date format (context.h) for
// dates; otherwise pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {

struct Picture {
  std::string functions;  // upper-cased function letters, "S" without its digits
  int displayWidth = 0;   // from S<n>; 0 when not given
  std::string mask;       // the template

  bool has(char function) const { return functions.find(function) != std::string::npos; }
};

Picture parsePicture(std::string_view picture);

// The value shown through the picture; nullopt for values no picture
// applies to (NIL, arrays, blocks, objects). An empty picture gives the
// value's plain text (STR() for numbers, the session's format for dates).
std::optional<std::string> transform(const Value& value, const Picture& picture);
std::optional<std::string> transform(const Value& value, std::string_view picture);

// The number part of transform(), for callers that hold a bare number.
std::string transformNumber(const Number& number, const Picture& picture);

}  // namespace gm::xbase
