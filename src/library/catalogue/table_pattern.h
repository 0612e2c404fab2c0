// The installation's structure pattern and how warehouse descriptors are
// completed from it. The minimum field lists of the warehouse tables leave
// out most key fields (WYR, MAGAZYN, SWW, NRDOK, STANAKT ...); their types
// and widths belong to the structure pattern: the fields of the pattern
// table GMWZOR.DBF (catalogue 70) when the installation has it, otherwise
// the built-in layout of the warehouse tables. A descriptor gets, after its
// minimum list and in this order, every field its keys and FOR texts name,
// every field its widths refer to, and the further layout fields asked for,
// when its minimum list does not name them - so a table created from the
// descriptor has every field its indexes need, and a table on disk that
// already has them is left as it is unless the pattern is wider.
//
// Product indexes are never cut: productIndexWidth opens the products
// (catalogue 71) to read their SWW width.
//
// Reads files and the current context's work areas and memory variables;
// not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/table_descriptor.h"

namespace gm::catalogue {

// The default directory of the warehouse tables that name a directory
// variable.
inline constexpr const char* kWarehouseDirectory = "\\QD\\GM\\";

// The pattern table (catalogue 70) without its field list: where the
// installation keeps it.
TableDescriptor patternTableFile();

// The fields of the structure pattern (GMWZOR.DBF's over the built-in ones).
std::vector<FieldPattern> structurePattern();

// The field names a key or condition text reads as FIELD->NAME, in order
// and without repeats.
std::vector<std::string> fieldsNamedIn(std::string_view expression);

// The minimum list completed from the pattern as described above.
// `productIndexWidth` (when given) is the width of every product-index
// field added this way (SWW).
std::vector<FieldPattern> completedFields(std::vector<FieldPattern> minimum, const std::vector<IndexEntry>& indexes,
                                          const std::vector<std::string_view>& layoutFields,
                                          std::optional<int> productIndexWidth = std::nullopt);

// The width of the products' SWW: table 71 opened with "OE" when it is not
// open yet (and closed again), none when it cannot be opened.
std::optional<int> productIndexWidth();

}  // namespace gm::catalogue
