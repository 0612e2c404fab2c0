// The index steps of the open engine: building every index file of the
// descriptor over the whole table, opening them in the descriptor's order
// (the first controlling, positioned at the top), and comparing the open
// orders' stored key and FOR texts with the descriptor (letter case
// ignored; an order with a condition where the entry has none is accepted).
//
// The table must be open exclusively for a build. Failures throw
// OpenFailure with the step's message; `keyMismatch` marks the messages of
// a rebuild caused by a differing key (" (KLUCZ);").
#pragma once

#include "library/catalogue/open_job.h"
#include "platform/table/table.h"

namespace gm::catalogue {

void buildIndexes(table::Table& table, const OpenJob& job, bool keyMismatch = false);
void openIndexes(table::Table& table, const OpenJob& job, bool keyMismatch = false);
bool indexesMatch(table::Table& table, const TableDescriptor& descriptor);
// Whether any index file of the descriptor is missing.
bool anyIndexMissing(const OpenJob& job);

// Erases an index file that is to be built again; throws the "cannot erase"
// failure (with the operating-system code) when it exists and stays.
void eraseOldIndex(const std::string& name, const std::string& path, const std::string& prefix);

}  // namespace gm::catalogue
