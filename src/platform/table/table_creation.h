// Creation of a missing table, whole or not at all: the table (and its DBT
// when it has memo fields) is written under a fresh name beside it and
// only then given its own name, by a link that never replaces a file. So
// nobody ever opens it half written, a full disk or a kill leaves nothing
// under its name, and of two processes creating it at once one makes it
// and the other finds it made.
//
// Used by the open engine for the tables it creates when missing. Makes
// file-name changes through platform/native; safe between processes, not
// between threads of one session.
#pragma once

#include <string>

#include "platform/table/dbf_structure.h"

namespace gm::table {

// Creates the table file `path` (".DBF" added when it has no extension)
// with the fields; false when a table of that name exists (made meanwhile
// by another process). Raises the create error otherwise (an invalid
// field list is an argument error); nothing is left behind then.
bool createMissingTable(const std::string& path, const FieldList& fields);

}  // namespace gm::table
