// Amounts in Polish words, as printed documents state their totals: the
// number in words with the hundredths as a fraction ("jeden tysiąc ...
// 56/100"), and złoty and grosze in the grammatical forms the numbers need
// ("dwa złote dwa grosze", "dwadzieścia pięć tysięcy złotych ...").
//
// Every amount is rounded to the grosz first, so the words and the figure
// printed beside them never disagree (1.995 is "dwa złote zero groszy").
// A negative amount is written as "minus " followed by the words of its
// absolute value. The largest amount is 9 999 999 999.99 (ten integer
// digits, as the amount fields of the documents hold); a larger one has no
// words, and the registered functions give an empty text for it.
//
// Results are PL852 text, with the blanks the printed forms rely on: the
// words of a three-digit group end in a blank and are followed by their
// group word and another blank, and the figure "FF/100" follows two blanks.
// The word tables are kept in one place and converted to PL852 once.
//
// Pure functions; safe from any thread. Used by the document forms and by
// the functions SLOWNIE, DEKLIZLGR and FORM_SLOWNIE.
#pragma once

#include <optional>
#include <string>

namespace gm::customers {

inline constexpr double kLargestAmountInWords = 9999999999.99;

// SLOWNIE: the words of the integer part, two blanks and the grosze as
// "FF/100"; "zero  FF/100" below one złoty. None beyond the largest amount.
std::optional<std::string> amountInWords(double amount);

// DEKLIZLGR: "<złoty in words> złoty|złote|złotych <grosze in words>
// grosz|grosze|groszy". None beyond the largest amount.
std::optional<std::string> amountInZloty(double amount);

}  // namespace gm::customers
