// The demo's documents of every kind the module has, as its users would
// leave them: for every kind one document approved through the module's own
// approval run (so that cards, lots and their sums move as approval moves
// them) and, for every kind a user enters (all but the stocktaking
// differences IW, which only the stocktaking close writes), one working
// document left for approval. All of them are in the first warehouse,
// dated `today`, numbered from their kinds' counters, with two positions
// each, all on the few products with the most stock there: receipts at
// their card prices, issues of one unit each from the card with the most
// stock left (so that the working ones can still be approved), a two-sided transfer into the second warehouse
// (one-sided out of the only warehouse otherwise) and a repricing of one
// product into another. Contractors are the given customer codes.
//
// Runs in the demo's session (demo_session.h) after the demo data, which
// must hold stock in the first warehouse. One thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/xbase/date.h"
#include "warehouse/documents/approval_port.h"

namespace gm::warehouse {

struct DemoDocumentsWritten {
  int working = 0;   // documents left in the working set
  int approved = 0;  // documents approved (a transfer's receiving side not counted)
  int approvedPositions = 0;  // approved positions written (one per lot, both sides of a transfer)
  std::set<std::string> products;  // the indexes the documents name
};

// None when a table cannot be had, the first warehouse holds too little
// stock, no number can be drawn or a position fails its approval.
std::optional<DemoDocumentsWritten> writeDemoDocuments(documents::ApprovalPort& port, xbase::Date today,
                                                        int warehouses, const std::vector<std::string>& customers);

}  // namespace gm::warehouse
