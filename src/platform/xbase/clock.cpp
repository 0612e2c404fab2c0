/*
 * Reads the system clock and gives local time as LocalNow fields or as formatted text. localNow()
 * derives date, time and hundredths from one reading, so they agree even at midnight.
 */
#include "platform/xbase/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace gm::xbase {

std::string LocalNow::clockText() const {
  const auto twoDigits = [](int n) { return n >= 0 && n <= 99; };
  // The quick path has room for two digits only; negative or longer values go through snprintf().
  if (!twoDigits(hour) || !twoDigits(minute) || !twoDigits(second)) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
  }
  // Written digit by digit: lock registry rows stamp it on every lock.
  const int parts[] = {hour, minute, second};
  // Prefilled with colons, so positions 2 and 5 stay as separators.
  std::string text(8, ':');
  for (std::size_t i = 0; i < 3; ++i) {
    text[3 * i] = static_cast<char>('0' + parts[i] / 10);
    text[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  return text;
}

LocalNow localNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  LocalNow out;
  out.date = Date::fromYmd(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
  out.hour = parts.tm_hour;
  out.minute = parts.tm_min;
  out.second = std::min(parts.tm_sec, 59);  // a leap second reads as :59
  // Cut, not rounded: 987 ms gives 98, never 100.
  out.hundredths = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10);
  return out;
}

std::string localTimeText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  // When the text does not fit, strftime() returns 0 and the result is empty.
  return std::string(text, length);
}

}  // namespace gm::xbase
