// The consolidation of a working document's positions (KONSPOZ), as a plan:
// positions are put in index order and a run of positions that agree in
// everything but their number, quantity and weight - the same index and
// price, and the same lot, serial, batch, expiry, location, remark, barcode,
// reservation mark, accounts and the rest - becomes one position with the
// quantities and weights added. Positions that differ in any of those stay
// apart, so consolidation never drops what a position carries. Every
// position kept is renumbered 1, 2, ... in that order.
//
// Pure: the table layer (consolidation.h) applies the plan under the locks.
#pragma once

#include <cstdint>
#include <vector>

#include "warehouse/documents/document_records.h"

namespace gm::documents {

struct StoredPosition {
  std::uint32_t recno = 0;
  DocumentPosition position;
};

struct ConsolidatedPosition {
  std::uint32_t recno = 0;  // the record that holds the run (its first)
  int number = 0;           // the new position number
  double quantity = 0, weight = 0;
};

struct ConsolidationPlan {
  std::vector<ConsolidatedPosition> kept;
  std::vector<std::uint32_t> removed;  // the other records of the runs
  bool merges() const { return !removed.empty(); }
};

// Whether two positions may become one.
bool mergeable(const DocumentPosition& a, const DocumentPosition& b);

// `quantityDecimals` rounds the summed quantities.
ConsolidationPlan planConsolidation(std::vector<StoredPosition> positions, int quantityDecimals);

}  // namespace gm::documents
