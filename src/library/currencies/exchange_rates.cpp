/*
 * Turns rate records and loose argument values into numbers, and typed rates into refusal texts.
 * unitRate and homeRate give the price of a single unit, and converted applies two such prices as
 * a ratio; crossRate does both steps at once on raw values. rateEntryRefusal runs the single field
 * checks in turn, so a form can share its rules between each field and the finished entry.
 */
#include "library/currencies/exchange_rates.h"

#include "platform/codepage/unicode.h"
#include "platform/xbase/rounding.h"

namespace gm::currencies {
namespace {

constexpr int kRateDecimals = 8;
constexpr double kOldZlotyRate = 0.0001;

double numberOr1(const xbase::Value& v) { return v.isNumber() ? v.num() : 1; }

}  // namespace

RateKind rateKindOf(const xbase::Value& kind) {
  if (!kind.isLogical()) return RateKind::Average;
  return kind.logical() ? RateKind::Selling : RateKind::Buying;
}

std::string homeCurrency(xbase::Date date) {
  // 1994-12-31 still gives ZLS, and 1995-01-01 is the first day of ZLN.
  return std::string(date < xbase::Date::fromYmd(1995, 1, 1) ? kOldZloty : kNewZloty);
}

std::optional<double> homeRate(std::string_view code) {
  // A code made only of blanks counts as empty, as an unfilled fixed-width field would be.
  if (code.find_first_not_of(' ') == std::string_view::npos) return 1.0;
  if (code == kOldZloty) return kOldZlotyRate;
  if (code == kNewZloty) return 1.0;
  return std::nullopt;
}

double unitRate(const ExchangeRate& rate, RateKind kind) {
  const double value = kind == RateKind::Selling ? rate.selling : kind == RateKind::Buying ? rate.buying : rate.average;
  // A unit of 0 is treated as 1, which keeps the division defined. A rate of 2.5 quoted for 100
  // units gives 0.025.
  if (rate.unit == 1 || rate.unit == 0) return value;
  return xbase::xround(value / rate.unit, kRateDecimals);
}

double converted(double amount, double fromRate, double toRate) {
  // Rounding happens once, after the division: 12345 ZLS into ZLN is 12345 x 0.0001 / 1 = 1.2345,
  // so 1.23.
  return toRate == 0 ? 0 : xbase::xround(amount * fromRate / toRate, 2);
}

double crossRate(const xbase::Value& amount, const xbase::Value& rate1, const xbase::Value& rate2,
                 const xbase::Value& unit1, const xbase::Value& unit2) {
  const double u1 = numberOr1(unit1), u2 = numberOr1(unit2);
  if (u1 == 0 || u2 == 0) return 0;
  const double divisor = numberOr1(rate2) / u2;
  if (divisor == 0) return 0;
  // The result is not rounded. An amount of 100 with rate 4 for 1 unit against rate 50 for 100
  // units has the divisor 0.5 and gives 800. An amount that is not a number counts as 0.
  return amount.numOr(0) * (numberOr1(rate1) / u1) / divisor;
}

bool validRateUnit(double unit) {
  return unit == 1 || unit == 10 || unit == 100 || unit == 1000 || unit == 10000;
}

std::optional<std::string> rateDayRefusal(xbase::Date day, xbase::Date requested) {
  if (day > requested)
    return codepage::pl852("Kurs musi obowiązywać na dzień ") + xbase::formatDate(requested, "yy.mm.dd") +
           codepage::pl852(" - podaj datę nie późniejszą!");
  if (day.empty()) return codepage::pl852("Wprowadzono błędne/niepełne dane!");
  return std::nullopt;
}

std::optional<std::string> rateValueRefusal(double rate) {
  if (rate > 0) return std::nullopt;
  return codepage::pl852("Wprowadzono błędne/niepełne dane!");
}

std::optional<std::string> rateUnitRefusal(double unit) {
  if (validRateUnit(unit)) return std::nullopt;
  return codepage::pl852("Wprowadzono złą jednostkę! Jednostka może mieć wartość 1,10,100,1000,10000.");
}

std::optional<std::string> rateEntryRefusal(const ExchangeRate& entry, xbase::Date requested) {
  // The first refusal in this order is the one reported: day, buying, selling, average, unit.
  for (const std::optional<std::string>& refusal :
       {rateDayRefusal(entry.date, requested), rateValueRefusal(entry.buying), rateValueRefusal(entry.selling),
        rateValueRefusal(entry.average), rateUnitRefusal(entry.unit)})
    if (refusal) return refusal;
  return std::nullopt;
}

}  // namespace gm::currencies
