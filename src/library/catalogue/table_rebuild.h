// The rebuild by copying of the open engine: the table open exclusively in
// the job's area is copied record by record into a new table of the new
// structure (fields matched by name, deleted records dropped, the recorded
// default expressions evaluated on each new record), and the new files take
// the old ones' names, the old ones kept as backups until the new ones are
// in place.
//
// The old table stays open (exclusively) until the renames are done, so no
// other process can open the old files while they are moved; on return the
// job's area is empty. A failed copy erases the new files and leaves the
// table untouched; a failed rename puts the previous files back (a failed
// roll-back leaves them under their backup names). Failures throw
// OpenFailure. The lock observer is detached while the copy runs.
#pragma once

#include "library/catalogue/open_job.h"
#include "library/catalogue/structure_check.h"
#include "platform/table/work_areas.h"

namespace gm::catalogue {

void rebuildByCopying(table::WorkAreas& areas, const OpenJob& job, const StructureChange& change);

}  // namespace gm::catalogue
