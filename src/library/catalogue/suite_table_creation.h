// Making a table of another module of the suite in a data set that lacks
// it (a demo, a test). The owning module creates such a table with base
// fields the catalogue's minimum list leaves out (fields its indexes name,
// or that this module reads); made here the table gets the base fields
// given, with the widths this module relies on, followed by the catalogue's
// minimum list, and the catalogue's indexes. An existing table is never
// touched.
//
// Acts on the current context's work areas and data set (the table's class
// directory must be there; a table of the sales sections needs the full
// module's switch on); the caller's areas are given back. One thread.
#pragma once

#include <string_view>

namespace gm::catalogue {

// False when the table has no descriptor or could not be made.
bool createSuiteTable(int number, std::string_view baseFields);

}  // namespace gm::catalogue
