/*
 * Gathers the turnover of one card from its positions and folds it into the card's month and year
 * sums. The arithmetic is written once, on sums of quantities and values; the overloads for
 * quantities alone convert to those sums, roll and convert back. All positions must be added
 * before the roll, because the roll replaces the month's receipts and issues with the turnover.
 */
#include "warehouse/periods/close/card_roll.h"

#include "warehouse/periods/close/period_months.h"

namespace gm::periods {
namespace {

// Runs a roll of period sums on a product card's quantities.
template <class Roll>
void onQuantities(cards::PeriodQuantities& month, cards::PeriodQuantities& year, const Turnover& turnover, Roll roll) {
  cards::PeriodSums m = cards::sumsOf(month), y = cards::sumsOf(year);
  roll(m, y, turnover);
  month = cards::quantitiesOf(m);
  year = cards::quantitiesOf(y);
}

}  // namespace

NewMonth NewMonth::of(std::string_view month) { return {std::string(month), postingOrdinal(month).value_or(0)}; }

void addPosition(Turnover& t, const NewMonth& month, std::string_view sign, std::string_view postedMonth,
                 double quantity, double price) {
  // Only an exact text match adds to the sums; an earlier month, or one with no ordinal, leaves
  // the turnover as it was.
  if (postedMonth == month.text) {
    if (sign == "+") {
      t.receiptQuantity += quantity;
      t.receiptValue += quantity * price;
    } else {
      t.issueQuantity += quantity;
      t.issueValue += quantity * price;
    }
  } else if (const auto ordinal = postingOrdinal(postedMonth); ordinal && *ordinal > month.ordinal) {
    t.later = true;
  }
}

void rollMonth(cards::PeriodSums& month, cards::PeriodSums& year, const Turnover& t) {
  // The opening must take in the old receipts and issues before they are overwritten: opening 10,
  // receipts 5, issues 3 and a turnover of 2 received give opening 12, receipts 2, issues 0.
  month.openingQuantity += month.receiptQuantity - month.issueQuantity;
  month.openingValue += month.receiptValue - month.issueValue;
  month.receiptQuantity = t.receiptQuantity;
  month.receiptValue = t.receiptValue;
  month.issueQuantity = t.issueQuantity;
  month.issueValue = t.issueValue;
  year.receiptQuantity += t.receiptQuantity;
  year.receiptValue += t.receiptValue;
  year.issueQuantity += t.issueQuantity;
  year.issueValue += t.issueValue;
}

void rollYear(cards::PeriodSums& month, cards::PeriodSums& year, const Turnover& t) {
  year.openingQuantity += year.receiptQuantity - year.issueQuantity;
  year.openingValue += year.receiptValue - year.issueValue;
  // The month's own former figures play no part: a year with opening 100, receipts 40 and issues
  // 30 gives both openings 110.
  month.openingQuantity = year.openingQuantity;
  month.openingValue = year.openingValue;
  month.receiptQuantity = year.receiptQuantity = t.receiptQuantity;
  month.receiptValue = year.receiptValue = t.receiptValue;
  month.issueQuantity = year.issueQuantity = t.issueQuantity;
  month.issueValue = year.issueValue = t.issueValue;
}

void rollMonth(cards::PeriodQuantities& month, cards::PeriodQuantities& year, const Turnover& t) {
  // An overloaded name cannot be deduced as a template argument, hence the lambda; it receives
  // PeriodSums and so picks the other overload, not this one again.
  onQuantities(month, year, t, [](auto& m, auto& y, const Turnover& tt) { rollMonth(m, y, tt); });
}

void rollYear(cards::PeriodQuantities& month, cards::PeriodQuantities& year, const Turnover& t) {
  onQuantities(month, year, t, [](auto& m, auto& y, const Turnover& tt) { rollYear(m, y, tt); });
}

}  // namespace gm::periods
