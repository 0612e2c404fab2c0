// Dates as the session shows them in lists and printouts: in its date format
// (SET DATE), and the empty date as blanks just as wide, so that a column
// of dates keeps its place whatever the format. Reads the session's
// settings; the session's thread.
#pragma once

#include <string>

#include "platform/xbase/date.h"

namespace gm::xbase {

// The blanks that stand for an empty date.
std::string blankDate();
// The date in the session's format; blankDate() for the empty date.
std::string shownDate(Date date);

}  // namespace gm::xbase
