// The one read of the documents that every report computation makes: the
// headers that pass the report's conditions, then each position that
// passes them and whose header passed, handed over with its header.
//
// The headers are read once in record order and the accepted ones noted
// (their record numbers by document key); the positions are then read
// once in record order, and a document's header is read again when its
// positions come. The header and position handed over are valid for the
// call only. Neither table's filter, order or record is changed for the
// caller: both are given back as they were.
//
// Used by the report computation (report_computation.h); tests give a walk
// over vectors instead. The session's thread.
#pragma once

#include <functional>
#include <vector>

#include "warehouse/documents/document_records.h"
#include "warehouse/reports/report_filter.h"

namespace gm::table {
class Table;
}

namespace gm::reports {

using PositionVisitor =
    std::function<void(const documents::DocumentHeader& header, const documents::DocumentPosition& position)>;
// Visits every passing position with its header.
using DocumentWalk = std::function<void(const PositionVisitor&)>;

// What the visitor reads of the records handed over.
enum class WalkFields {
  All,       // the fields any report reads
  Turnover,  // the key and date of both, the index, quantity and price of the position
};

// The walk over a set's header and position tables (kept by reference).
// With Turnover, the fields outside it are decoded only when the conditions
// read them; else they are left blank.
DocumentWalk tableWalk(table::Table& headers, table::Table& positions, const DocumentConditions& conditions,
                       WalkFields fields = WalkFields::All);

// The walk over records held in memory (tests, small callers).
DocumentWalk memoryWalk(std::vector<documents::DocumentHeader> headers,
                        std::vector<documents::DocumentPosition> positions, const DocumentConditions& conditions);

}  // namespace gm::reports
