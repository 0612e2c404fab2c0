// The roll of a card's period sums at a month or year close, as functions
// of typed values: the turnover of the new month gathered from the card's
// approved positions, and the card's sums before and after.
//
// Month close: the month's opening grows by its receipts less its issues;
// the receipts and issues of the month become those already posted into
// the new month, which are also added to the year's. Year close: the
// year's opening grows by the year's receipts less issues, the month's
// opening becomes it, and the turnover posted into the new month becomes
// both the month's and the year's. Product cards roll quantities only.
// Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "warehouse/cards/card_records.h"

namespace gm::periods {

// What the positions of one card posted into the new month add up to, and
// whether any is posted into a later month.
struct Turnover {
  double receiptQuantity = 0, receiptValue = 0;
  double issueQuantity = 0, issueValue = 0;
  bool later = false;
  friend bool operator==(const Turnover&, const Turnover&) = default;
};

// The new month and its ordinal by the century rule (period_months.h).
struct NewMonth {
  std::string text;  // "YYMM"
  int ordinal = 0;
  static NewMonth of(std::string_view month);
};

// Adds one approved position: sign "+" a receipt, any other an issue.
void addPosition(Turnover& turnover, const NewMonth& month, std::string_view sign, std::string_view postedMonth,
                 double quantity, double price);

void rollMonth(cards::PeriodSums& month, cards::PeriodSums& year, const Turnover& turnover);
void rollYear(cards::PeriodSums& month, cards::PeriodSums& year, const Turnover& turnover);

// The same on a product card's quantities.
void rollMonth(cards::PeriodQuantities& month, cards::PeriodQuantities& year, const Turnover& turnover);
void rollYear(cards::PeriodQuantities& month, cards::PeriodQuantities& year, const Turnover& turnover);

}  // namespace gm::periods
