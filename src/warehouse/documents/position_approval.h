// The approval of one working position (KSIEP), in the order of its steps:
// the header locked, the date checked, the position locked and shown,
// its values taken, the checks (zero price, month-end stock, card price and
// lot choice, the cards; a repricing's new index and a transfer's receiving
// warehouse too, the transfer's receiving number drawn), the posting, and
// the position removed from the working set with its header when it was
// the last (DODELE; under lot valuation the card's empty lots go too,
// always keeping one).
//
// All-or-nothing: everything but the receiving number of a transfer (drawn
// once and kept in the working header, so that a second run uses it) is one
// unit of work, committed through the change journal (catalogue/
// change_set.h) after entries that ended processes left half written are
// finished - the position then starts again. A failed position keeps its
// place and gets its first letter in BLEDY. A lock that cannot be had fails
// the position ("Z"). One thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "warehouse/documents/approval_context.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

enum class PositionOutcome {
  Approved,
  Failed,
  Gone,     // approved or deleted meanwhile: nothing to do, nothing counted
  Stopped,  // its writes failed and stay in the journal: the run must stop
};

struct PositionResult {
  PositionOutcome outcome = PositionOutcome::Failed;
  // The position (for report lines and lists).
  DocumentKey key;
  std::string position, index;
  char letter = '\0';
  std::string failure;  // the text of a failure (the letter's, or the refusal's)
  int written = 0;      // approved positions written (ILU)
  int documents = 0;    // 1 when the document went with it (ILD)
  int newCards = 0;     // product cards made (ILK)
  // A transfer written on both sides: the receiving side's number.
  std::string receivingNumber;
};

PositionResult approvePosition(ApprovalContext& run, std::uint32_t positionRecno);

// The text a report gives a position refused for its date.
inline constexpr const char* kWrongDate = " Zła data dokumentu";

}  // namespace gm::documents
