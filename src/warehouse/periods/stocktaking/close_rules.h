// The rules of a stocktaking close that need no tables: the check of the
// close date against the warehouse month and the last turnover, the date
// proposed, the difference of a count, and the numbering of the close's
// documents - one document per warehouse and sign, a new one after 9999
// positions.
//
// Pure functions and a small value type; the close (stocktaking_close.h)
// calls them.
#pragma once

#include <optional>
#include <string>

#include "platform/xbase/date.h"
#include "warehouse/cards/warehouse_month.h"

namespace gm::stocktaking {

// The last approved movement, when the close is to be checked against it.
struct LastTurnover {
  xbase::Date date;
  std::string document;  // warehouse, kind, sign and number as shown
};

// The message refusing the date, or none when it is accepted.
std::optional<std::string> closeDateProblem(xbase::Date date, const cards::WarehouseMonth& month,
                                            const std::optional<LastTurnover>& last);

// The later of the last turnover and today; 31 December of the warehouse
// year when today is in another year.
xbase::Date proposedCloseDate(xbase::Date today, const cards::WarehouseMonth& month,
                              const std::optional<LastTurnover>& last);

// The positions of one document of a close: the number it was given and
// how many positions it holds; a new document is started for the next
// position when it has none yet or holds the most a document may.
struct DocumentSeries {
  static constexpr int kMostPositions = 9999;
  std::string number;
  int positions = 0;
  bool headerWritten = false;

  bool needsNewDocument() const { return number.empty() || positions >= kMostPositions; }
};

}  // namespace gm::stocktaking
