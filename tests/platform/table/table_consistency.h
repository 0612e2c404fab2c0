// The check the crash and full-disk tests make after every kill or failed
// write: the table opens (completing or mending what the engine can), its
// size holds exactly its counted records, and each order reaches every
// record its FOR condition admits exactly once - stale entries of an
// unfinished change are passed over, none is missing.
#pragma once

#include <string>
#include <vector>

#include "platform/table/work_areas.h"

namespace gm::table::testing {

// Empty when all is well, else what is wrong. Opens the table exclusively
// in a free area of `areas` and closes it again.
std::string tableProblem(WorkAreas& areas, const std::string& table, const std::vector<std::string>& orders);

}  // namespace gm::table::testing
