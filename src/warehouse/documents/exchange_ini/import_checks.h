// What a document read from an exchange file must satisfy before it is
// written as a working document, as the header form asks of a document
// typed by hand: a known warehouse the user may work in (with the
// warehouse register in use), a sign its kind can have, and a date the
// warehouse month admits at entry.
//
// Reads the session's values and the warehouse register; one thread.
#pragma once

#include <optional>
#include <string>

#include "warehouse/documents/document_records.h"

namespace gm::documents {

// The reason the document is refused (PL852), or none.
std::optional<std::string> importRefusal(const DocumentHeader& header);

}  // namespace gm::documents
