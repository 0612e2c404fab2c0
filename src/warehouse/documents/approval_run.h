// The approval runs (KSIE and the loops under it): all working documents
// of a warehouse (KSIEZ: the document approval menu and run mode M), one
// document or one position (KSIED, KSIEP: the document register's action
// menu), a list of documents (TABKS: the list approval menu), and the
// receiving side of a two-sided transfer approved at once (KSIESYM, with
// MEMMMKS "T"). Each position is approved on its own (position_approval.h);
// the run counts what it did, writes the text report (MEMRAP) and shows
// the final report through its port.
//
// A position whose writes could not be made (the journal keeps them for the
// next run) stops the run: nothing more is approved. Acts on the current
// context (the caller's work areas are given back); one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "warehouse/documents/approval_port.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

// ILP, ILU, ILD, ILK, ILBL.
struct ApprovalCounts {
  int approved = 0;   // positions approved (gone from the working set)
  int written = 0;    // approved positions written (one per lot)
  int documents = 0;  // documents approved
  int newCards = 0;   // product cards made
  int failed = 0;     // positions that failed
};

struct ApprovalRequest {
  char mode = 'Z';  // "Z" warehouse, "D" document, "P" position
  bool ask = true;  // show the final report
  std::string unit = "M";
  std::string warehouse;        // "Z"
  DocumentKey document;         // "D"
  std::uint32_t position = 0;   // "P": the working position's record number
  std::string reportDirectory = ".";  // where the text report goes
  // Runs before each record the run writes: a seam for tests that make
  // writes fail (catalogue/change_journal.h).
  std::function<void()> writeProbe;
};

struct ApprovalOutcome {
  bool started = false;  // false: the tables or the journal could not be had
  ApprovalCounts counts;
  bool stopped = false;  // stopped by the user, or by writes left in the journal
  std::string reportFile;  // the text report, when one was written

  // KSIE's result: true when no position failed.
  bool succeeded() const { return started && counts.failed == 0; }
};

// KSIE.
ApprovalOutcome runApproval(ApprovalPort& port, const ApprovalRequest& request);

// A failed position of a list run: its document key, position and text.
struct ListFailure {
  DocumentKey key;
  std::string position;
  std::string text;
};

// TABKS: the documents of the keys; the failures.
std::vector<ListFailure> approveDocumentList(ApprovalPort& port, const std::vector<DocumentKey>& keys,
                                             const std::string& reportDirectory = ".");

}  // namespace gm::documents
