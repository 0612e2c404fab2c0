// The work table of a document report: "ROB" + table code + ".DBF" in the
// current directory, alias "ROB" + code, work area 502, opened exclusively
// and emptied on every run (DAJ_ZB_R), filled with the computed rows.
//
// The table is exclusive for the run: when another session's report holds
// the same table, "Nie powiodło się skasowanie poprzedniego zbioru
// roboczego" is shown and the report is cancelled; old rows are never shown
// as new. A sum that does not fit its field is stored as the largest value
// of the field with its sign and "UWAGA!;Przekroczenie zakresu pola: " +
// field + " w: " + alias is shown (NRREPL); the caller then asks whether
// to go on.
//
// Used by the report run (report_run.h); the end of the report closes and
// erases the table (closeWorkTable). Needs the current context's work areas
// and its dialog port. Not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/table_descriptor.h"
#include "platform/table/table.h"

namespace gm::reports {

inline constexpr int kWorkTableArea = 502;

// The table code of a report number: B1 and B2 share "B".
std::string workTableCode(std::string_view report);

// Whether an earlier run left the work table of the code.
bool workTableLeft(std::string_view code);

// Opens the emptied work table and selects it; nullptr (with the message)
// when it cannot be had.
table::Table* openWorkTable(std::string_view code, std::vector<catalogue::FieldPattern> fields);

// The same for a work table of another name (file name with ".DBF",
// alias), closed by closeNamedWorkTable.
table::Table* openNamedWorkTable(const std::string& file, const std::string& alias,
                                 std::vector<catalogue::FieldPattern> fields);

// Closes the work table; with `erase` its file goes too.
void closeWorkTable(std::string_view code, bool erase);
void closeNamedWorkTable(const std::string& alias, bool erase);

// NRREPL for one record: clamps the overflowing numbers of the row into
// the current record and warns; false when one overflowed.
bool storeClamped(table::Table& table, std::string_view field, double value);

}  // namespace gm::reports
