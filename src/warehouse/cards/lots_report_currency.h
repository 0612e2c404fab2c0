// The currency the lot reports show their money in. The form offers the
// currencies of the currency table when it can be read (the base currency
// MKCWAL0 to start with); the lots' prices, kept in the base currency, are
// converted at the rate the stock-card reports use, today's average rate.
// The currency of the report in hand is kept for the layout hooks.
//
// Acts on the current context; one thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "library/screen/form_field.h"

namespace gm::cards {

struct LotReportCurrency {
  std::string code;  // MKCWAL0 when none was chosen
  double rate = 1;   // what one unit of the base currency is worth in it
};

// The form's drop-down "Waluta:" at `row`, editing `code`; none when the
// currency table cannot be read.
std::unique_ptr<screen::FormField> lotCurrencyField(xbase::Value& code, int row);

// The currency of the code (the base currency when empty) with its rate;
// none when the rate cannot be had.
std::optional<LotReportCurrency> lotCurrencyOf(const std::string& code);

// The currency of the report in hand; the base currency at rate 1 until
// one is set.
const LotReportCurrency& lotReportCurrency();
void setLotReportCurrency(LotReportCurrency currency);

// The report currency's short name (or its code).
std::string lotCurrencyName();

}  // namespace gm::cards
