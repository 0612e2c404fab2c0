// The values of one row in the stocktaking reports: book and counted
// quantity, surplus and shortage, and their values, by where the row comes
// from - a lot row of a stocktaking counted per delivery (valued at the
// lot's price), a card row (book value as frozen at selection, a surplus
// at the surplus price, a shortage at the card price), or a card row under
// lot valuation (a shortage taken from the card's lots oldest first, and
// what they do not hold at the card price, as the close posts it).
//
// The printed positions, the printed sums and the sums on screen all add
// these values, so every total equals the sum of its lines. Pure.
#pragma once

#include <vector>

#include "warehouse/periods/stocktaking/count_rules.h"

namespace gm::stocktaking {

enum class ReportSource { LotRows, CardRows, CardRowsUnderLots };

struct ReportRow {
  double book = 0, counted = 0;
  double price = 0;         // CENAAKT
  double surplusPrice = 0;  // CENAPLUS (card rows)
  double bookValue = 0;     // WARTAKT (card rows)
};

struct ReportValues {
  double book = 0, counted = 0, surplus = 0, shortage = 0;
  double bookValue = 0, countedValue = 0, surplusValue = 0, shortageValue = 0;

  ReportValues& operator+=(const ReportValues& o);
};

ReportValues reportValues(const ReportRow& row, ReportSource source, int priceDecimals,
                          const std::vector<LotHolding>& lotsOldestFirst = {});

}  // namespace gm::stocktaking
