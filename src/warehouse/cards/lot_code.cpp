/*
 * Turns receipt dates into three-character codes and back, and numbers the lots received on one
 * day. lotDateCode and nextLotNumber build a number, while lotDate, lotSequence and lotLabel take
 * one apart. Both directions share the constants below, so changing one alters the meaning of
 * numbers already stored.
 */
#include "warehouse/cards/lot_code.h"

#include <cstdio>

namespace gm::cards {
namespace {

constexpr int kYearBase = 1942;
constexpr int kCenturyShiftBefore = 1980;
constexpr int kFirstLowerDay = 16;

char monthCode(int month) { return month <= 9 ? static_cast<char>('0' + month) : static_cast<char>('A' + month - 10); }

char dayCode(int day) {
  return day < kFirstLowerDay ? static_cast<char>('A' + day - 1) : static_cast<char>('a' + day - kFirstLowerDay);
}

std::string twoDigits(int n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

}  // namespace

std::optional<std::string> lotDateCode(xbase::Date date) {
  if (date.empty()) return std::nullopt;
  const xbase::Ymd ymd = xbase::toYmd(date);
  // 1979 counts as 2079 and gets code 137, while 1980 gets 38; years up to 1842 end below 1 and
  // are refused.
  const int year = ymd.year < kCenturyShiftBefore ? ymd.year + 100 : ymd.year;
  const int code = year - kYearBase;
  if (code < 1 || code > 255) return std::nullopt;
  return std::string{static_cast<char>(static_cast<unsigned char>(code)), monthCode(ymd.month), dayCode(ymd.day)};
}

xbase::Date lotDate(std::string_view lotNumber, int epoch) {
  if (lotNumber.size() < kLotCodeWidth) return {};
  // Without the unsigned cast, codes above 127 could turn negative where char is signed.
  const int year = static_cast<unsigned char>(lotNumber[0]) + kYearBase;
  const char m = lotNumber[1];
  int month = 0;
  if (m >= '1' && m <= '9') month = m - '0';
  else if (m >= 'A' && m <= 'C') month = m - 'A' + 10;
  const char d = lotNumber[2];
  int day = 0;
  if (d >= 'A' && d <= 'O') day = d - 'A' + 1;
  else if (d >= 'a' && d <= 'p') day = d - 'a' + kFirstLowerDay;
  if (month == 0 || day == 0) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%s.%02d.%2d", twoDigits(year).c_str(), month, day);
  // Just two digits of the year are passed on: code 84 is 2026, goes in as "26", and the window
  // from 1940 makes it 2026 again.
  return xbase::parseDate(text, "yy.mm.dd", epoch);
}

int lotSequence(std::string_view lotNumber) {
  int sequence = 0;
  // Blanks before the number are skipped and any other non-digit ends it: "  7" gives 7, "12 "
  // gives 12, and no digits give 0.
  for (std::size_t i = kLotCodeWidth; i < lotNumber.size() && i < kLotNumberWidth; ++i) {
    const char c = lotNumber[i];
    if (c >= '0' && c <= '9') sequence = sequence * 10 + (c - '0');
    else if (c != ' ' || sequence != 0) break;
  }
  return sequence;
}

std::optional<std::string> nextLotNumber(std::string_view dateCode, std::optional<std::string_view> lastOfDay) {
  const int sequence = lastOfDay ? lotSequence(*lastOfDay) + 1 : 1;
  if (sequence > kMostLotsPerDay) return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%3d", sequence);
  return std::string(dateCode.substr(0, kLotCodeWidth)) + text;
}

std::string lotLabel(std::string_view lotNumber, int epoch) {
  const xbase::Date date = lotDate(lotNumber, epoch);
  const std::string sequence(lotNumber.size() > kLotCodeWidth ? lotNumber.substr(kLotCodeWidth) : std::string_view());
  // Six blanks stand in for an undecodable date, so the sequence keeps its column.
  if (date.empty()) return std::string(6, ' ') + sequence;
  const xbase::Ymd ymd = xbase::toYmd(date);
  return twoDigits(ymd.year) + twoDigits(ymd.month) + twoDigits(ymd.day) + sequence;
}

int compareLots(std::string_view a, std::string_view b) { return a.compare(b); }

}  // namespace gm::cards
