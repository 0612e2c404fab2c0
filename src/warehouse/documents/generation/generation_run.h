// GENERUJ: a new working document written from an existing working or
// approved one, as one unit of work through the change journal: the header,
// every position and the reservations its positions make on the stock cards
// are written together or not at all, and a unit a failure or a killed
// process leaves half written is finished by the next unit on the
// directory. A position is marked as reserving only when its stock card
// was locked and raised in the same unit, so a later release never takes
// back a quantity that was never added.
//
// The caller has drawn the target's number (generation_dialogs.h); the run
// refuses a key that either set already holds. Acts on the current
// context's work areas (given back); one thread.
#pragma once

#include <functional>
#include <string>

#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/generation/generation_rules.h"

namespace gm::documents {

struct GenerationRequest {
  GenerationTarget target;
  DocumentSet sourceSet = DocumentSet::Approved;
  DocumentKey source;
  GenerationSwitches switches;
  // Runs before each record the unit writes: a seam for tests that make
  // writes fail.
  std::function<void()> writeProbe;
};

enum class GenerationResult {
  Written,   // the whole document is in the working set
  Refused,   // nothing was written (message says why)
  Pending,   // the writes failed midway; the journal finishes them later
};

struct GenerationOutcome {
  GenerationResult result = GenerationResult::Refused;
  int positions = 0;
  int reserved = 0;  // positions marked as holding their reservation
  std::string message;  // PL852, for the user
};

GenerationOutcome generateDocument(const GenerationRequest& request);

// The reservation a new issue position makes on the stock card of its
// warehouse and index, staged in the tables' unit; the position is marked
// as reserving only then. False when the position reserves nothing or the
// card is missing or held elsewhere.
bool reserveNewIssue(ApprovalTables& tables, const ApprovalSettings& settings, DocumentPosition& position);

}  // namespace gm::documents
