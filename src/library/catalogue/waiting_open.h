// The waiting open of the open engine: opens the job's table in its area
// under its alias, and while another workstation holds it (operating-system
// code 32) shows "Proszę czekać na dostęp do zbioru X ..." on the bottom
// row and tries again every half second within a budget of PRNTF seconds
// (5 when PRNTF is not a number); Esc gives up at the end of the pause
// under way, other keys typed meanwhile are kept. Throws OpenFailure
// when the table cannot be had; any other open error fails at once.
//
// Requires the current area to be the job's area; errors of the open must
// reach it thrown (the engine installs no error handler while it runs).
#pragma once

#include "library/catalogue/open_job.h"
#include "platform/table/work_areas.h"

namespace gm::catalogue {

// `exclusive`: X opens exclusively; H, or neither letter, shared (the
// session's setting).
void openWaiting(table::WorkAreas& areas, const OpenJob& job, bool exclusive);

}  // namespace gm::catalogue
