// The demo's open stocktaking and open repricing, each as the module's own
// selection leaves it: numbered 1 in its register with a description, the
// chosen stock cards marked, a count row (or repricing line) per card. The
// stocktaking's rows are counted - a unit over the book stock, a unit under
// it (never below 0) and as booked, in turn; the repricing proposes the
// card price less ten per cent. Each takes its own few cards of the given
// warehouse, never a product of `kept` (the products the working documents
// name, which would otherwise be blocked for their approval).
//
// Runs in the demo's session (demo_session.h); one thread.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace gm::warehouse {

struct DemoPeriodsWritten {
  int counted = 0;   // stocktaking rows
  int repriced = 0;  // repricing lines
};

// False when the selections or the count cannot be written, or the
// warehouse has too few other cards.
std::optional<DemoPeriodsWritten> openDemoPeriods(const std::string& warehouse, const std::set<std::string>& kept);

}  // namespace gm::warehouse
