// Document numbers as text: a free text of up to ten characters holding a
// run of digits, whose last run the counters move.
//
// Stepping (NAST_NUM without its dialog): the suffix is the trailing run of
// non-digits, the run the digits before it together with any blanks right
// before them (blanks in the run become zeros), the prefix the rest. A run
// of nines stepped up overflows; then a proposal widens the run (into the
// prefix's last place, or behind a new "A") and restarts it at 1. With no
// digits, or nines stepped down, the number stays as it is.
//
// Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::documents {

struct NumberStep {
  enum class Kind { Stepped, Overflow, Unchanged };
  Kind kind = Kind::Unchanged;
  std::string number;                   // Stepped: the new number; otherwise the given one
  std::optional<std::string> proposal;  // Overflow: the proposed new number, when there is one
};

NumberStep stepNumber(std::string_view number, int step);

// The first number of a counter: the two-digit year, "/" and "0000001".
std::string firstNumber(int year);

// F_NRDOK1's refusal of a number typed as a document number, or none:
// "Nr dokumentu musi być wypełniony." for an empty one, "Nr dokumentu musi
// zawierać część numeryczną-minimum 3 cyfry" without three digits in a row
// (PL852 texts).
std::optional<std::string> numberRefusal(std::string_view number);

// The number padded to the ten places of NRDOK.
std::string paddedNumber(std::string_view number);

}  // namespace gm::documents
