// The rebuild by copying of the open engine: the table open exclusively in
// the job's area is copied record by record into a new table of the new
// structure (fields matched by name, deleted records dropped, the recorded
// default expressions evaluated on each new record), and the new files take
// the old ones' names at once (table/table_rewrite.h): the table's index
// files go with the old files, so the open that follows builds them for
// the new record numbers. A process killed at any moment leaves the old
// table, or the new one (completed by the next open of the table).
//
// The old table stays open (exclusively) until the new files are in place,
// and the new files are held exclusively meanwhile, so no other process
// opens either half-way; on return the job's area is empty. A failed copy
// erases the new files and leaves the table untouched; a failed rename puts
// the previous files back (should that fail too, the next open of the table
// completes the swap). Failures throw OpenFailure. The lock observer is
// detached while the copy runs.
#pragma once

#include "library/catalogue/open_job.h"
#include "library/catalogue/structure_check.h"
#include "platform/table/work_areas.h"

namespace gm::catalogue {

void rebuildByCopying(table::WorkAreas& areas, const OpenJob& job, const StructureChange& change);

}  // namespace gm::catalogue
