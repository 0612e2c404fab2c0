// What a document generated from another carries over: the header of the
// new working document and each of its positions, built from the source
// document's records, the target's key and date and the two switches of
// the generation form (prices and lot numbers carried). Which new
// positions reserve stock is decided by the reservation rules
// (reservation_rules.h) on the built position.
//
// Pure functions, used by the generation run (generation_run.h) and its
// tests.
#pragma once

#include <optional>
#include <string>

#include "platform/xbase/date.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/operation_kinds.h"

namespace gm::documents {

struct GenerationTarget {
  DocumentKey key;    // the new working document's key (number included)
  xbase::Date date;
};

struct GenerationSwitches {
  bool carryPrices = false;  // "z przeniesieniem ceny"
  bool carryLots = false;    // "i nr dostawy"
};

// The new header: the target key and date, the contractor, invoice and the
// header's operation kind carried where the kinds allow it.
DocumentHeader generatedHeader(const DocumentHeader& source, const GenerationTarget& target);

// The new position of one source position (same position number). A
// repricing line of sign "+" taken from the approved set is turned round
// (new index and price become the position's own); `sourceApproved` says
// which set the source came from. Kinds that differ take `targetDefault`
// as the operation kind (blank when there is none).
DocumentPosition generatedPosition(const DocumentPosition& source, bool sourceApproved, const GenerationTarget& target,
                                   const GenerationSwitches& switches,
                                   const std::optional<OperationKindEntry>& targetDefault);

}  // namespace gm::documents
