// KSIE_LI: the list approval of the document menu. The working headers of
// the user's warehouses (at most the first 2000 in key order, optionally
// only those with an invoice number) are offered in a multiple choice; the
// chosen documents are approved by TABKS (approval_run.h) and the failed
// positions listed.
//
// Needs the console for the dialogs; one thread.
#pragma once

#include <string>
#include <vector>

#include "warehouse/documents/approval_run.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

inline constexpr std::size_t kListedDocumentsLimit = 2000;

// A line of the list: warehouse, kind, sign, number, counter-warehouse,
// contractor, date and the first 25 characters of the remarks.
std::string listLine(const DocumentHeader& header);

// The failure list: its heading padded to the longest line and ended by
// "-", then one line per failed position ending in ".".
std::vector<std::string> failureLines(const std::vector<ListFailure>& failures);

void approveList();

}  // namespace gm::documents
