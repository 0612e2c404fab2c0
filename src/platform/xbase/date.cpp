/*
 * Converts between calendar dates and the day number a Date holds, and between dates and text.
 * Reading text ends in Date::fromYmd, which checks the parts and computes the number with
 * julianOf; writing text starts from toYmd, the reverse calculation. The empty date passes through
 * as zero parts or blanks, and input that makes no date comes back as the empty date instead of an
 * error.
 */
#include "platform/xbase/date.h"

#include <cctype>
#include <cstdio>

namespace gm::xbase {
namespace {

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table directly.
int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

// Gregorian calendar to Julian day number (Fliegel and Van Flandern).
std::int32_t julianOf(int y, int m, int d) {
  // Counts years from March, so the leap day falls at the end: January and February get a = 1 and
  // become months 10 and 11 of the previous year.
  const int a = (14 - m) / 12;
  const int yy = y + 4800 - a;
  const int mm = m + 12 * a - 3;
  // (153 * mm + 2) / 5 is the number of days before month mm: 0, 31, 61 and so on. For 1 January
  // 2000, yy is 6799 and mm is 10, which gives 2451545.
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

}  // namespace

Date Date::fromYmd(int year, int month, int day) {
  // The month test must stand before daysInMonth, which is reached only with a valid month.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
    return Date();
  return Date(julianOf(year, month, day));
}

Ymd toYmd(Date d) {
  if (d.empty()) return {};
  // Undoes julianOf in 64 bits, since 4 * a can exceed 32 bits for a large number given to
  // fromJulian. For 2451545, b is 67, dd is 99, e is 306 and m is 10, which gives 1 January 2000.
  const std::int64_t a = d.julian() + 32044;
  const std::int64_t b = (4 * a + 3) / 146097;
  const std::int64_t c = a - 146097 * b / 4;
  const std::int64_t dd = (4 * c + 3) / 1461;
  const std::int64_t e = c - 1461 * dd / 4;
  const std::int64_t m = (5 * e + 2) / 153;
  Ymd r;
  r.day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  r.month = static_cast<int>(m + 3 - 12 * (m / 10));
  r.year = static_cast<int>(100 * b + dd - 4800 + m / 10);
  return r;
}

int Date::year() const { return toYmd(*this).year; }
int Date::month() const { return toYmd(*this).month; }
int Date::day() const { return toYmd(*this).day; }

int Date::dayOfWeek() const {
  if (empty()) return 0;
  // Day number 2451545 leaves 6 after adding one and taking the remainder by 7, so the result is
  // 7, a Saturday.
  return static_cast<int>((jd_ + 1) % 7) + 1;
}

Date Date::plusDays(std::int64_t days) const {
  if (empty()) return Date();
  // Added in 64 bits so that the range test sees the full sum before it is narrowed.
  const std::int64_t jd = jd_ + days;
  // Stay within years 1..9999; outside, the date is empty.
  if (jd < julianOf(1, 1, 1) || jd > julianOf(9999, 12, 31)) return Date();
  return Date(static_cast<std::int32_t>(jd));
}

std::string toDtos(Date d) {
  if (d.empty()) return std::string(8, ' ');
  const Ymd p = toYmd(d);
  // fromJulian does not check its number, so a year above 9999 can arrive here; its text is then
  // longer than eight characters.
  if (p.year < 0 || p.year > 9999) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", p.year, p.month, p.day);
    return buf;
  }
  // The usual years without the formatter, which is slow for a field
  // written with every record.
  std::string text(8, '0');
  // Writes digits backwards from just before `end`, padding with zeros: year 850 becomes "0850".
  const auto put = [&](std::size_t end, int value, int digits) {
    for (int i = 1; i <= digits; ++i, value /= 10) text[end - static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  };
  put(4, p.year, 4);
  put(6, p.month, 2);
  put(8, p.day, 2);
  return text;
}

// Reads just the first eight characters and ignores what follows. Eight blanks fail the digit
// test, so the text of an empty date reads back as empty.
Date fromDtos(std::string_view text) {
  if (text.size() < 8) return Date();
  int parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < widths[i]; ++k, ++pos) {
      const unsigned char c = static_cast<unsigned char>(text[pos]);
      if (!std::isdigit(c)) return Date();
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  return Date::fromYmd(parts[0], parts[1], parts[2]);
}

std::string formatDate(Date d, std::string_view format) {
  const Ymd p = toYmd(d);
  std::string out(format);
  // Fill each run of y, m or d from its right end with the digits of its part.
  for (std::size_t i = 0; i < out.size();) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    if (letter != 'y' && letter != 'm' && letter != 'd') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < out.size() && std::tolower(static_cast<unsigned char>(out[end])) == letter) ++end;
    // The run's length decides how many digits survive: 2024 gives "24" for yy and "2024" for
    // yyyy.
    int part = letter == 'y' ? p.year : letter == 'm' ? p.month : p.day;
    for (std::size_t k = end; k > i; --k) {
      out[k - 1] = d.empty() ? ' ' : static_cast<char>('0' + part % 10);
      part /= 10;
    }
    i = end;
  }
  return out;
}

Date parseDate(std::string_view text, std::string_view format, int epoch) {
  // The parts come in the order of the format's letter runs; digits in the
  // text are grouped by any non-digit separator.
  char order[3] = {0, 0, 0};
  int n = 0;
  for (std::size_t i = 0; i < format.size() && n < 3;) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
    if (letter != 'y' && letter != 'm' && letter != 'd') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < format.size() && std::tolower(static_cast<unsigned char>(format[end])) == letter) ++end;
    order[n++] = letter;
    i = end;
  }
  int values[3] = {0, 0, 0};
  int digitsOf[3] = {0, 0, 0};
  int part = 0;
  bool inNumber = false;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isdigit(c)) {
      if (part >= 3) return Date();
      values[part] = values[part] * 10 + (c - '0');
      // The limit of four digits keeps the number small and rejects dates written without
      // separators, such as "20240315".
      if (++digitsOf[part] > 4) return Date();
      inNumber = true;
    } else if (inNumber) {
      ++part;
      inNumber = false;
    }
  }
  if (digitsOf[0] == 0) return Date();
  int y = 0, m = 0, d = 0, yDigits = 0;
  for (int i = 0; i < 3; ++i) {
    if (order[i] == 'y') y = values[i], yDigits = digitsOf[i];
    if (order[i] == 'm') m = values[i];
    if (order[i] == 'd') d = values[i];
  }
  if (yDigits <= 2) {
    // With epoch 1940, 40 becomes 1940, while 39 first becomes 1939 and then moves to 2039. Years
    // of three or four digits are taken as written.
    const int century = epoch / 100 * 100;
    y += century;
    if (y < epoch) y += 100;
  }
  return Date::fromYmd(y, m, d);
}

}  // namespace gm::xbase
