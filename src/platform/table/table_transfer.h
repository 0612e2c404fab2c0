// Copying records between tables by field name: APPEND FROM a table file
// into the current area's table, and COPY TO a new table of the current
// table's structure, each with an optional FOR condition evaluated on the
// source record. Fields are matched by name; a field of the target that
// the source lacks (or holds with another type; C and M count as one)
// stays blank. The source is read as its area's filter and the deleted
// switch show it, in its controlling order; a deleted record copied keeps
// its deletion flag.
//
// The other table is opened in the first free area for the call and closed
// after. In a shared target every appended record is written and unlocked
// at once. Errors are raised (table_error.h). Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/work_areas.h"

namespace gm::table {

// Returns the number of records appended.
std::uint32_t appendFrom(WorkAreas& areas, const std::string& sourcePath, std::string_view forCondition = {});

// Creates the target (replacing a file of that name) and returns the number
// of records copied; the source ends past its last record.
std::uint32_t copyTo(WorkAreas& areas, const std::string& targetPath, std::string_view forCondition = {});

}  // namespace gm::table
