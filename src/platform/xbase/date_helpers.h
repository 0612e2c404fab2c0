// Date helpers of the general utilities: the first day of a date's month and
// quarter, and a value shown as a date text in a given format (DATALL).
//
// Pure functions (DATALL formats with the given format directly and never
// touches the session's SET DATE); safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {

class FunctionTable;

// The first day of the date's month; the empty date stays empty.
Date beginMonth(Date d);
// The first day of the date's quarter (1 January, 1 April, 1 July,
// 1 October); the empty date stays empty.
Date beginQuarter(Date d);

inline constexpr std::string_view kDatallFormat = "yyyy.mm.dd";

// A date as text in `format`, a text unchanged, anything else "".
std::string dateText(const Value& v, std::string_view format = kDatallFormat);

void registerDateHelperFunctions(FunctionTable& table);

}  // namespace gm::xbase
