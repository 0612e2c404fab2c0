// DBFOPEN: opens one table from a prepared descriptor in its work area -
// the refusal of a table whose directory class the data set lacks, the
// directory check, creation of a missing table, the waiting open, the
// structure check once per area and table per session, the rebuild by
// copying, the index build and the key comparison - and the checked-tables
// memory (ERRRETFILE, ERASECHECKED).
//
// Every failure ends in one error exit: one message through the dialog
// port (unless E), the area closed, BLAD := 1 when that variable exists,
// false. Rebuilds and index builds take the table exclusively first. The
// engine runs with no error handler of the session in between (errors of
// the table layer reach it thrown) and restores the handler afterwards, so
// it may be called again from within a dialog it shows.
//
// Acts on the current context's work areas; not thread-safe.
#pragma once

#include <optional>
#include <string_view>

#include "library/catalogue/table_descriptor.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

// None as the descriptor is the unknown table.
bool dbfOpen(std::optional<TableDescriptor> descriptor, std::string_view mode);

// DBFOPEN, DBFOPENALL, ERRRETFILE, ERASECHECKED.
void registerDbfOpenFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
