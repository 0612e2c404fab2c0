// The forms of count entry: the edit form of a count row (IWWCZYT) over
// the register's buffers R_MAGAZYN, R_SWW, R_CENAAKT, R_STANFAKT and
// R_CENAPLUS - the card of a new row, then the counted quantity (in three
// units under MKC_JM "T", the dialogue "Wyliczenie ilości faktycznej") and
// the surplus price, open only while the count exceeds the book stock -
// and the question of SPECROZPIS for a total to spread over lot rows.
//
// Prices and values are not asked of a user who may not see them. Called
// by the count register's hooks; needs the console; one thread.
#pragma once

#include <functional>
#include <optional>

#include "warehouse/periods/stocktaking/count_screen.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

// Reads the form; `showDifference` runs after the count is typed. The
// engine sees Esc as the last key when the form was left.
void readCountForm(bool adding, const ProductUnits& units, const std::function<void()>& showDifference);

// "Podaj stan faktyczny:" for the row; none on Esc.
std::optional<double> typedSpreadTotal(const CountRow& row);

}  // namespace gm::stocktaking
