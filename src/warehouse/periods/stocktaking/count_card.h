// A card counted that the selection did not take (DOPISZKM): the check of
// its warehouse and index, and the warehouse card made for it when its
// count row is written - flagged as in the stocktaking, never before the
// row itself is written, so that leaving the form leaves no flagged card
// without a row.
//
// Acts on the count register's open tables (the products as "KC", the
// stock cards as table 72); messages through the dialog port; one thread.
#pragma once

#include <optional>
#include <string>

#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

// The refusal of a warehouse card that exists already; none when the card may be added.
std::optional<std::string> addedCardProblem(const std::string& warehouse, const std::string& index);

// The product of the index is a goods card (a missing one or a service is
// told and refused).
bool addedProductAccepted();

// Appends the warehouse card of the new row (unit "M", opening date
// today, in the stocktaking, the row's price) and fills the row's name,
// kind and location from the product. False when it cannot be appended.
bool appendCountedCard(CountRow& row);

}  // namespace gm::stocktaking
