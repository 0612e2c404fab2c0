// What the user is told of an error of the table layer (subsystem
// "DBFNTX"). The table engine describes its failures in English and names
// the file by its full path on this machine, for the error log; the user
// reads instead, in the program's words, what failed - the open, a write,
// a damaged table or index, a record written without its lock - and the
// file's own name. The engine's text stays in the error log's report.
//
// Pure functions; safe from any thread.
#pragma once

#include "platform/xbase/error.h"

namespace gm::catalogue {

// An error of the table layer with its description in the program's words
// and its file named by its last component; any other error as it is.
xbase::Error inUserWords(xbase::Error error);

}  // namespace gm::catalogue
