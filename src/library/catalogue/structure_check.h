// The structure comparison of the open engine: a table's fields on disk
// against the descriptor's minimum field list. Missing fields are added,
// narrower ones widened (a numeric field is never narrowed below its width
// on disk, so stored values keep fitting), and the default expressions of
// added or widened fields are collected for the rebuild. Also the field
// list of a new table made from the pattern.
//
// Pure functions; messages are PL852.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/catalogue/table_descriptor.h"
#include "platform/table/dbf_structure.h"

namespace gm::catalogue {

struct StructureChange {
  table::FieldList fields;                              // the new structure
  std::vector<std::pair<int, xbase::BlockRef>> defaults;  // field index (0-based) -> default
};

struct StructureResult {
  std::optional<StructureChange> change;  // none: the table is as it must be
  std::string error;                      // not empty: the comparison failed
};

StructureResult compareStructure(const table::FieldList& current, const std::vector<FieldPattern>& pattern,
                                 bool strict);

// The field list of a new table; widths given by a field name take that
// pattern field's, and a field listed twice is made once at the wider
// size. The error text is set when a name is not in the pattern.
table::FieldList patternFields(const std::vector<FieldPattern>& pattern, std::string& error);

}  // namespace gm::catalogue
