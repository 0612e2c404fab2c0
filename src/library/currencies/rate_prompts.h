// The questions of the rate functions beyond the dialog port's alerts: the
// missing-rate form (the day and the buying, selling and average rates with
// their unit, checked as they are typed) and the rate dialog READKURS. A
// session may install its own prompts (an unattended run answers by
// rule); otherwise they are read on the current console, and without one
// nothing can be asked.
//
// Kept per context (installed prompts are not owned); one thread.
#pragma once

#include <optional>
#include <string>

#include "library/currencies/exchange_rates.h"

namespace gm::currencies {

// What the missing-rate form is asked with: the message, the currency and
// day the rate is wanted for, and the rates proposed.
struct RateRequest {
  std::string text;
  std::string currency;
  xbase::Date date;
  ExchangeRate proposal;
};

struct RateAnswer {
  enum class Kind { Entered, Escaped, Unavailable };
  Kind kind = Kind::Unavailable;
  ExchangeRate rate;  // Entered: the rates typed (checked by rateEntryRefusal)
};

// The rate dialog's start: the field's value and, when a currency and a
// day are given, what the rate's lookup fetches.
struct RateDialog {
  double value = 0;
  std::string currency;
  xbase::Date date;
};

class RatePrompts {
 public:
  virtual ~RatePrompts() = default;
  virtual RateAnswer missingRate(const RateRequest& request) = 0;
  // READKURS: the rate per unit chosen, or none on Esc (or without a console).
  virtual std::optional<double> rateDialog(const RateDialog& dialog) = 0;
};

RatePrompts& ratePrompts();
void setRatePrompts(RatePrompts* prompts);

}  // namespace gm::currencies
