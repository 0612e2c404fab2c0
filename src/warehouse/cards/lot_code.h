// Delivery lot numbers: six characters, a three-character date code of the
// receipt and a three-character sequence written right-aligned.
//
// Date code: year (code = year - 1942, years before 1980 counted a century
// later), month ("1".."9", "A".."C"), day ("A".."O" for 1..15, "a".."p" for
// 16..31). Every character grows with its part of the date, so lot numbers
// compared byte by byte are in date order and, within a date, in sequence
// order; lots are always ordered that way here (compareLots), whatever the
// text collation of the indexes.
//
// Year codes include an apostrophe (1981) and a backslash (2034): lot
// numbers are sought and stored as values and never put into expression
// text. Pure functions; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"

namespace gm::cards {

inline constexpr std::size_t kLotNumberWidth = 6;
inline constexpr std::size_t kLotCodeWidth = 3;
inline constexpr int kMostLotsPerDay = 999;

// The date code of a receipt date; none for the empty date or a year whose
// code does not fit one byte (after 2197).
std::optional<std::string> lotDateCode(xbase::Date date);

// The date of a lot number's first three characters, read through the
// two-digit-year window starting at `epoch` (1940 for the session's): so
// codes of years after 2039 come back in the 1940s. The empty date when
// the code is not one.
xbase::Date lotDate(std::string_view lotNumber, int epoch = 1940);

// The sequence of a lot number (its last three characters as a number).
int lotSequence(std::string_view lotNumber);

// The number of the next lot of a date code after the last lot of the card
// with that code (none: the first, "  1"); none when the sequence would
// pass 999, which three places cannot hold.
std::optional<std::string> nextLotNumber(std::string_view dateCode, std::optional<std::string_view> lastOfDay);

// The lot as users see it: the decoded date as YYMMDD and the sequence.
std::string lotLabel(std::string_view lotNumber, int epoch = 1940);

// Byte order of lot numbers: <0, 0, >0.
int compareLots(std::string_view a, std::string_view b);

}  // namespace gm::cards
