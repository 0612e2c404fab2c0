// The demo's registers the documents and the price look-ups read: the
// customers (suppliers and receivers, with their codes, names, addresses
// and tax numbers), the currencies (the złoty, the euro and the dollar) and
// the exchange rates of the foreign ones, one table of rates a week for the
// last eight weeks up to `today`.
//
// Acts on the current context's data set (its tables created); one thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/date.h"

namespace gm::warehouse {

// The customers' codes, in the order written; none when a table refused.
std::optional<std::vector<std::string>> writeDemoCustomers();

// False when a table refused.
bool writeDemoRates(xbase::Date today);

}  // namespace gm::warehouse
