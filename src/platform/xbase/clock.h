// The local wall clock, read in one place: today's date and the time of day
// for DATE(), TIME(), SECONDS(), table headers, logs, stamps and the
// password policy. Reads the system clock; safe from any thread.
#pragma once

#include <string>

#include "platform/xbase/date.h"

namespace gm::xbase {

struct LocalNow {
  Date date;
  int hour = 0, minute = 0, second = 0, hundredths = 0;

  int secondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
  // "hh:mm:ss"
  std::string clockText() const;
};

LocalNow localNow();

inline Date today() { return localNow().date; }

// strftime() of the local time now (for log stamps such as "%Y.%m.%d %H:%M:%S").
std::string localTimeText(const char* format);

}  // namespace gm::xbase
