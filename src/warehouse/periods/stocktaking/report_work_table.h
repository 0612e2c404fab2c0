// The work table of a period report: a file of the current directory
// opened exclusively under its own work area and alias, emptied, filled by
// the report's start and erased by its end. A table another session holds
// is refused with "Nie powiodło się skasowanie poprzedniego zbioru
// roboczego", so old rows are never shown as new.
//
// Used by the stocktaking (ROBIW), repricing (ROBPC) and opening-balance
// (ROBB1) reports; acts on the current context's work areas; one thread.
#pragma once

#include <string>
#include <vector>

#include "library/catalogue/table_descriptor.h"
#include "platform/table/table.h"

namespace gm::stocktaking {

// The emptied table, not selected; nullptr (with the message) when it
// cannot be had.
table::Table* openReportWorkTable(int area, const std::string& alias, const std::string& file,
                                  std::vector<catalogue::FieldPattern> fields);

// Closes and erases the table when it is open under the alias.
void eraseReportWorkTable(int area, const std::string& alias);

}  // namespace gm::stocktaking
