// The unattended approval of run mode M (GMBLOK after the login): every
// working document of the warehouse given on the command line is approved
// with no question asked (unattended_approval_port.h), then "Koniec
// zatwierdzania dokumentów z magazynu:" + warehouse is shown until a key or
// for 5 seconds.
//
// Refused, with nothing approved, when the user lacks the rights of the
// warehouse approval (access level 2 or better, and the warehouse's), the
// warehouse is not in the warehouse table, or the opening balance is still
// open. The result is true only when every position was approved: the
// program's exit status says whether documents stayed unapproved.
//
// Needs the logged-in session with its data set and parameters, and the
// console; one thread.
#pragma once

#include <string_view>

#include "platform/console/console.h"
#include "warehouse/documents/approval_run.h"

namespace gm::documents {

struct UnattendedResult {
  bool approvedAll = false;
  ApprovalOutcome outcome;
};

UnattendedResult approveWarehouseUnattended(console::Console& console, std::string_view warehouseArgument);

}  // namespace gm::documents
