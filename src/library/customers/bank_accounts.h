// Bank account numbers in free text: the Polish account number (26 digits,
// the first two its check digits, usually written in groups of four
// separated by blanks or dashes) and the account picked out of a text that
// holds a bank's name and an account, as older customer records keep them
// in one field (SEEKACCOUNT; the customer table's upgrade fills the account
// field from it).
//
// The account of a text: the first run of 26 digits whose check digits are
// right, else the first run of 26 digits, else the longest run of digits
// and dashes (the first of equally long ones). A run of 26 digits may be
// written in groups separated by single blanks or dashes, and may be part
// of a longer run of groups, so a short code before the account ("12-3456
// 1210...") does not hide it. The account is returned as it is written in
// the text; "" when the text has no digit.
//
// Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::customers {

inline constexpr std::size_t kPolishAccountDigits = 26;

// Whether 26 digits form a Polish account number with right check digits
// (the IBAN check of "PL" and the digits: mod 97 gives 1).
bool polishAccountValid(std::string_view digits);

// The account found in the text, as written; "" when none.
std::string accountInText(std::string_view text);

}  // namespace gm::customers
