// Approved documents written out to a new exchange file (ZBINIWY's work,
// ZAPDOKINI): the candidates of a range in key order, and the chosen
// documents written with their positions and the product data of each,
// and each header with the JPK marker of its invoice in the invoicing
// module's invoice table (empty when that table or invoice is missing).
// The file is written whole when it is closed, so a failure leaves no half
// file behind. Acts on the current context's work areas; one thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/xbase/date.h"
#include "warehouse/documents/exchange_ini/exchange_records.h"

namespace gm::documents {

struct ExportRange {
  std::string warehouse;  // empty: every warehouse
  std::string kind;       // internal kind; empty: every kind
  std::string fromNumber;
  xbase::Date fromDate;
};

struct ExportCandidate {
  DocumentKey key;
  std::string text;  // "<warehouse> <kind><sign> <number> <counter warehouse> <contractor>"
};

// The approved headers in the range, in key order, at most `most`.
std::vector<ExportCandidate> exportCandidates(const ExportRange& range, std::size_t most);
// Whether the range names nothing while the approved headers are more than `most`.
bool rangeTooWide(const ExportRange& range, std::size_t most);

// Writes the documents to a new file at `path` (an existing one is
// replaced); the report gets one line per document and `writing` is told
// each document as it is written ("Przepisywanie dokumentu: nr:..."). False
// when the file or the tables could not be had.
bool exportDocuments(const std::string& path, const std::vector<DocumentKey>& documents, const ExportOptions& options,
                     const DateFormat& format, std::vector<std::string>& report,
                     const std::function<void(const std::string&)>& writing = {});

}  // namespace gm::documents
