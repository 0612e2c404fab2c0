// The last approved movement of the warehouse records - the latest by
// posting month (four-digit year by the century rule) and date - that a
// stocktaking close may be checked against. Reads the approved positions
// through the catalogue; one thread.
#pragma once

#include <optional>

#include "warehouse/periods/stocktaking/close_rules.h"

namespace gm::stocktaking {

std::optional<LastTurnover> lastTurnover();

}  // namespace gm::stocktaking
