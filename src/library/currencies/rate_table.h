// The rate table "KURSY.DBF" (catalogue 16, alias WKR): its order 1 is the
// currency followed by the descending key of the day, so the newest rate of
// a currency comes first. The rate in force on a day is found by a soft
// seek on the currency and that day's descending key: the first record at
// or after it, when it belongs to the currency, is the latest rate not
// after the day.
//
// Acts on an open rate table; moves its cursor. One thread.
#pragma once

#include <optional>
#include <string_view>

#include "library/currencies/exchange_rates.h"
#include "platform/table/table.h"

namespace gm::currencies {

inline constexpr int kRateTable = 16;
inline constexpr int kCurrencyTable = 15;

// The rate record of the currency with the latest day not after `date`.
std::optional<ExchangeRate> rateInForce(table::Table& rates, std::string_view currency, xbase::Date date);

// The currency's oldest rate (the last in order 1).
std::optional<ExchangeRate> oldestRate(table::Table& rates, std::string_view currency);

// Stores a rate in a reused deleted record or a new one; false when no
// record could be had.
bool storeRate(table::Table& rates, const ExchangeRate& rate);

}  // namespace gm::currencies
