// The check of an installation's tables after a run of the program: each
// table of the catalogue that the installation holds (the installation's
// own and those of its demo data set) is checked with the indexes the
// catalogue gives it that exist, as the crash tests check a table.
#pragma once

#include <string>

#include "../platform/table/table_consistency.h"

namespace gm::e2e {

// One line per table whose indexes do not agree with its records (or
// that does not open); empty when all agree. Runs in a context of its own.
std::string disagreeingTables(const std::string& root,
                              table::testing::Entries entries = table::testing::Entries::StalePassedOver);

}  // namespace gm::e2e
