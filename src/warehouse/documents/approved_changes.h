// The changes a user may make to approved documents from the approved-set
// register's change menu: deleting a position (KASUJ_DP) or a whole
// document (KASUJ_DN) by reversing what its approval posted (WKSIE: the
// cards, the lots and the month sums put back), adding a position that is
// posted at once (DOPIS_DP, after the position form), and the checks an
// update needs (JEST_AKT, the sign of a quantity, SA_FK).
//
// Each change is one unit of work through the change journal, as approving
// a position is: a refusal or a failure at any step leaves nothing
// changed - a document is deleted whole or not at all, and a position added
// is never left without its lot or card postings. The messages go through
// the port. Acts on the current context; one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "warehouse/documents/approval_port.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

// KASUJ_DP: the approved position of the record reversed and deleted;
// false (with its message) when refused.
bool deleteApprovedPosition(ApprovalPort& port, std::uint32_t approvedRecno);

// KASUJ_DN: every position of the approved document reversed and deleted,
// then its header; false when refused or not confirmed.
bool deleteApprovedDocument(ApprovalPort& port, const DocumentKey& key);

// DOPIS_DP: the position (as the form left it) appended to its approved
// document and posted; false with its message when refused.
bool addApprovedPosition(ApprovalPort& port, DocumentPosition position);

// After an update of a receipt position (MEMASPEC): its serial, batch and
// expiry copied into the lot it made; false when the lot could not be
// written.
bool copyDetailsToLot(ApprovalPort& port, const DocumentPosition& position);

// AKTUJ_DP: the refusal of an update that turns an issue into a receipt or
// back.
std::optional<std::string> signChangeRefusal(const DocumentPosition& before, const DocumentPosition& after);

// JEST_AKT: whether an update changed anything the user may change.
bool headerChanged(const DocumentHeader& before, const DocumentHeader& after);
bool positionChanged(const DocumentPosition& before, const DocumentPosition& after);

// SA_FK: whether a position was passed to the accounting system.
bool passedToAccounting(const DocumentPosition& position);

}  // namespace gm::documents
