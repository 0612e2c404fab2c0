// The tax number (NIP) of a customer as the card keeps it: ten digits,
// possibly written with dashes ("526-000-12-46") and a leading "PL", or a
// European VAT number of another country beginning with its letters
// ("DE123456789"), which is never structure-checked here (the VIES check
// of the public registers serves those).
//
// Pure functions over PL852 text; safe from any thread. Used by the
// customer card's NIP check, the dash removal of the register and the
// public-register checks.
#pragma once

#include <string>
#include <string_view>

namespace gm::customers {

// The text without its dashes.
std::string withoutDashes(std::string_view text);

// A foreign number: the trimmed text is not empty and begins neither with
// a digit nor with "PL".
bool foreignTaxNumber(std::string_view nip);

// POPRNIP: dashes and a leading "PL" removed, the first nine characters
// d1..d9 (a non-digit counts 0) weighted 6 5 7 2 3 4 5 6 7; the sum mod 11
// must be below 10 and equal the tenth character, which must be a digit,
// and d1 must not be 0.
bool taxNumberValid(std::string_view nip);

// The NIP without dashes, blanks and a leading "PL": what the public
// registers are asked for.
std::string taxNumberForRegisters(std::string_view nip);

// The number as VIES is asked for it: without dashes and blanks, its
// country letters in upper case, and "PL" before a number that begins
// with a digit (a Polish NIP written without its country).
std::string viesNumber(std::string_view nip);

}  // namespace gm::customers
