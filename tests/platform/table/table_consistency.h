// The check the crash and full-disk tests make after every kill or failed
// write: the table opens (completing or mending what the engine can), its
// size holds exactly its counted records, and each order reaches every
// record its FOR condition admits exactly once - stale entries of a change
// a kill cut short are passed over, none is missing. After a failed write
// (the process lives on to finish or undo its change) the check is
// `Entries::Exact`: each order holds exactly one entry per admitted record,
// of that record's key, and nothing else.
#pragma once

#include <string>
#include <vector>

#include "platform/table/work_areas.h"

namespace gm::table::testing {

enum class Entries { StalePassedOver, Exact };

// Empty when all is well, else what is wrong. Opens the table exclusively
// in a free area of `areas` and closes it again.
std::string tableProblem(WorkAreas& areas, const std::string& table, const std::vector<std::string>& orders,
                         Entries entries = Entries::StalePassedOver);

}  // namespace gm::table::testing
