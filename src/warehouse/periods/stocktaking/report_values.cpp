/*
 * Works out the quantities and values of one row and adds rows into totals. At most one of surplus
 * and shortage is above zero, and the source of the row decides which price each is valued at.
 */
#include "warehouse/periods/stocktaking/report_values.h"

#include "platform/xbase/rounding.h"

namespace gm::stocktaking {

ReportValues& ReportValues::operator+=(const ReportValues& o) {
  book += o.book;
  counted += o.counted;
  surplus += o.surplus;
  shortage += o.shortage;
  bookValue += o.bookValue;
  countedValue += o.countedValue;
  surplusValue += o.surplusValue;
  shortageValue += o.shortageValue;
  return *this;
}

// Example for a lot row with book 10, counted 7 and price 2.50: shortage 3, book value 25.00,
// shortage value 7.50, counted value 17.50.
ReportValues reportValues(const ReportRow& row, ReportSource source, int priceDecimals,
                          const std::vector<LotHolding>& lotsOldestFirst) {
  const auto r = [priceDecimals](double x) { return xbase::xround(x, priceDecimals); };
  const auto r2 = [](double x) { return xbase::xround(x, 2); };
  ReportValues v;
  v.book = row.book;
  v.counted = row.counted;
  v.surplus = row.counted > row.book ? row.counted - row.book : 0;
  v.shortage = row.book > row.counted ? row.book - row.counted : 0;
  if (source == ReportSource::LotRows) {
    v.bookValue = r2(row.book * row.price);
    v.surplusValue = r(v.surplus * row.price);
    v.shortageValue = r(v.shortage * row.price);
    // Without a difference the book value is reused, as it may be rounded to other decimals than
    // the counted value.
    v.countedValue = v.surplus > 0 || v.shortage > 0 ? r(row.counted * row.price) : v.bookValue;
    return v;
  }
  v.bookValue = row.bookValue;
  v.surplusValue = r(v.surplus * row.surplusPrice);
  v.shortageValue = source == ReportSource::CardRowsUnderLots
                        ? shortageFromLots(v.shortage, lotsOldestFirst, row.price, priceDecimals)
                        : r(v.shortage * row.price);
  // Derived from the other three values, so the line balances: 100 frozen and 2 surplus at 12 give
  // 124.
  v.countedValue = row.bookValue + v.surplusValue - v.shortageValue;
  return v;
}

}  // namespace gm::stocktaking
