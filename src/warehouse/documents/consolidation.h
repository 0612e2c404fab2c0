// KONSPOZ (Shift+F3 in the header register of one kind, working set): the
// positions of the highlighted document merged by the plan of
// consolidation_rules.h - every position locked first, the kept records
// renumbered with their summed quantities and weights and the others
// deleted, all in one unit of work through the change journal, so a
// process killed in the middle leaves the document either as it was or
// consolidated, never with a quantity counted twice.
//
// Needs the document register's tables; one thread.
#pragma once

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

enum class ConsolidationOutcome { Done, NothingToMerge, NoPositions, ApprovedParts, NotLocked };

// The positions of the document (working positions table DOP) consolidated.
ConsolidationOutcome consolidatePositions(const DocumentKey& key);

// KONSPOZ: the highlighted header's document, with the outcome's message.
void registerConsolidation(xbase::FunctionTable& table);

}  // namespace gm::documents
