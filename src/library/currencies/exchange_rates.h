// Currencies and exchange rates as values: the home currency of a date
// ("ZLS", the old złoty, before 1995-01-01, else "ZLN"), the fixed rates of
// the home codes, a dated rate record of the rate table, the rate of a kind
// per one currency unit, conversions, and the checks of a rate typed into
// the missing-rate form.
//
// Rate kinds: true asks the selling rate, false the buying rate, anything
// else the average rate. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"
#include "platform/xbase/value.h"

namespace gm::currencies {

inline constexpr std::string_view kOldZloty = "ZLS";
inline constexpr std::string_view kNewZloty = "ZLN";

enum class RateKind { Selling, Buying, Average };

// The kind a rate-kind argument asks for.
RateKind rateKindOf(const xbase::Value& kind);

// WALDOKUMENTU: the home currency in force on the date.
std::string homeCurrency(xbase::Date date);

// The fixed rate of an empty code (1), "ZLS" (0.0001) and "ZLN" (1); none
// for another currency.
std::optional<double> homeRate(std::string_view code);

// A record of the currency table: the code, its name and short name.
struct CurrencyRecord {
  std::string code, name, shortName;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WALUTA", r.code);
    f("NAZWA", r.name);
    f("SKROT", r.shortName);
  }
};

// A record of the rate table: the rates of a currency from a day on,
// quoted for `unit` currency units (1, 10, 100, 1000 or 10000).
struct ExchangeRate {
  std::string currency;
  xbase::Date date;
  std::string tableNumber;  // TABELA_KUR
  double buying = 0, selling = 0, average = 0;
  double unit = 1;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WALUTA", r.currency);
    f("DATA", r.date);
    f("TABELA_KUR", r.tableNumber);
    f("KURS_ZAKUP", r.buying);
    f("KURS_SPRZE", r.selling);
    f("KURS_SRED", r.average);
    f("JEDNOSTKA", r.unit);
  }
};

// The rate of the kind per one currency unit (divided by a unit other than
// 1 and rounded to 8 decimals).
double unitRate(const ExchangeRate& rate, RateKind kind);

// An amount at one rate expressed at another, rounded to 2 decimals.
double converted(double amount, double fromRate, double toRate);

// VALKURSKURS: amount x (rate1 / unit1) / (rate2 / unit2); a rate or unit
// that is not a number counts as 1, a zero divisor gives 0.
double crossRate(const xbase::Value& amount, const xbase::Value& rate1, const xbase::Value& rate2,
                 const xbase::Value& unit1, const xbase::Value& unit2);

bool validRateUnit(double unit);

// The checks of the missing-rate form's fields, each the refusal's text
// (PL852) or none.
std::optional<std::string> rateDayRefusal(xbase::Date day, xbase::Date requested);
std::optional<std::string> rateValueRefusal(double rate);
std::optional<std::string> rateUnitRefusal(double unit);

// Why the rates typed for a missing rate of `requested` are refused (PL852),
// or none. The day may not be later than the requested one, so that the
// stored rate answers the request (a rate typed for a later day would be
// stored and still leave the request unanswered); every rate must be above
// 0 and the unit one of 1, 10, 100, 1000, 10000.
std::optional<std::string> rateEntryRefusal(const ExchangeRate& entry, xbase::Date requested);

}  // namespace gm::currencies
