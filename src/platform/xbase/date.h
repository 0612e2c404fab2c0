// Calendar dates of the xBase runtime: a Julian day number, 0 being the empty
// date. Conversions to and from year/month/day, and text in a date format
// such as "yy.mm.dd" or "yyyy.mm.dd" with a century window for two-digit
// years. Pure functions; no session state is read here.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace gm::xbase {

class Date {
 public:
  constexpr Date() = default;
  static constexpr Date fromJulian(std::int32_t jd) { return Date(jd); }
  // The date, or the empty date when the parts do not make a calendar date.
  static Date fromYmd(int year, int month, int day);

  bool empty() const { return jd_ == 0; }
  std::int32_t julian() const { return jd_; }
  int year() const;
  int month() const;
  int day() const;
  // 1 for Sunday to 7 for Saturday, 0 for the empty date (DOW()).
  int dayOfWeek() const;

  Date plusDays(std::int64_t days) const;

  friend auto operator<=>(Date, Date) = default;

 private:
  constexpr explicit Date(std::int32_t jd) : jd_(jd) {}
  std::int32_t jd_ = 0;
};

struct Ymd {
  int year = 0, month = 0, day = 0;
};
Ymd toYmd(Date d);

// "yyyymmdd" (DTOS); eight blanks for the empty date.
std::string toDtos(Date d);
// From "yyyymmdd" (STOD); empty date when the text is not a valid date.
Date fromDtos(std::string_view text);

// Text in a date format made of y, m and d runs and separators
// ("yy.mm.dd", "dd-mm-yyyy" ...). The empty date gives the format with its
// letters blanked.
std::string formatDate(Date d, std::string_view format);
// Reads text in a date format (CTOD). A two-digit year is placed in the
// hundred years starting at `epoch` (1940: 40..99 are 19xx, 00..39 20xx).
// Text that is not a date gives the empty date.
Date parseDate(std::string_view text, std::string_view format, int epoch);

}  // namespace gm::xbase
