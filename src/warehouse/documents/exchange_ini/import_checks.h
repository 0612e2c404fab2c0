// What a document read from outside (an exchange file, a pair, a data
// collector's lines) must satisfy before it is written as a working
// document, as the forms ask of a document typed by hand: a warehouse the
// warehouse table holds (any, in an installation whose table holds none;
// with the warehouse register in use, one the user may work in), a sign
// its kind can have, a date the warehouse month
// admits at entry; positions numbered once each, an index entry would take,
// numbers the position form takes, and every value fitting its field of the
// working set's tables - a value that does not fit is never stored as
// something else.
//
// Reads the session's values, the warehouse register and the working
// set's table layouts; one thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "warehouse/documents/document_records.h"

namespace gm::documents {

// The reason the document's header is refused (PL852), or none.
std::optional<std::string> importRefusal(const DocumentHeader& header);

// The reason an index read from outside is refused: empty, or holding what
// the product form refuses in an index.
std::optional<std::string> indexRefusal(std::string_view index);

// The reason the positions of the header's document are refused, the
// position named ("pozycja <n>: ..."): a number given twice or not above
// 0, an index refused, numbers the position form refuses.
std::optional<std::string> positionsRefusal(const DocumentHeader& header, const std::vector<DocumentPosition>& positions,
                                            bool checkIndexes);

// The first value of the header or a position that its field of the
// working set's tables cannot hold - a number past the field's digits, an
// index or barcode longer than its field - named for the user; none when
// every value fits (or the tables cannot be opened: the write then fails
// as it would).
std::optional<std::string> fieldFitRefusal(const DocumentHeader& header, const std::vector<DocumentPosition>& positions);
// The same of one position, not named.
std::optional<std::string> positionFitRefusal(const DocumentPosition& position);

}  // namespace gm::documents
