// The service module's tie-in with approval: once a position of a transfer
// out of the service warehouse MEMSERWM (sign " ") or into it (sign "+")
// is approved, with the service module on (MEMSERWIS), its order's parts
// list is brought up to date (DOPSV, by name). Called after the approval
// was written, so that the parts list never counts a transfer that did not
// happen; a failed update says so itself and never stops the approval.
//
// One thread.
#pragma once

#include "warehouse/documents/position_values.h"

namespace gm::documents {

void serviceTransferApproved(const PositionValues& approved);

}  // namespace gm::documents
