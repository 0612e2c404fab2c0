// MINZDOK, the minimum and maximum stock of stock cards from their issues:
// over a period, each card's approved and archived issue positions (sign
// "-") are added up by day, the free days (min_max_stock.h) are left out,
// and MINDOK and MAXDOK take the formulas of the mean and the deviation of
// the working days with the card's order time ZAMOWCZAS, realisation time
// REALCZAS and safety factor POZUF; on request STANMIN and STANMAX take
// them too. Each card is written under its lock; one that cannot be locked
// is skipped.
//
// Called by name from the repair menu; needs the console for its dialog;
// one thread.
#pragma once

#include <optional>
#include <string>

#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct TurnoverRange {
  std::string warehouse;            // as the cards hold it; empty: every warehouse
  xbase::Date from, to;
  std::string indexFrom, indexTo;   // trimmed; empty: no limit
  bool intoMinMax = false;          // STANMIN and STANMAX too
};

struct TurnoverCounts {
  int computed = 0;
  int locked = 0;  // held by another workstation: not computed
};

// The cards computed and those left as they were; none when the period
// has no working day or a table does not open.
std::optional<TurnoverCounts> computeTurnoverMinMax(const TurnoverRange& range);

// MINZDOK().
void registerTurnoverMinMaxFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
