// Step 10 of the month close: the approved turnover posted on or before
// the cut-off month (period_months.h) leaves the working tables - copied
// to the archive first when MEMARCH is "T" - and the approved headers left
// without positions are deleted.
//
// Safe to repeat after a stop at any point: a position (document key and
// position number) or header already in the archive is not appended
// again, every archive record is written before its source is deleted,
// and the deletions are marks until the tables are packed (the pack swaps
// the files whole). The counts are those of this run.
//
// The archive checks (a directory apart from the turnover's and the
// current one, compared as files so that no other spelling passes, with
// the marker "archiwum.mem" and both tables) and every open and file lock
// that fails show their message and skip the whole step. Tables are opened
// exclusively (and closed again when this step opened them). Acts on the
// current context; one thread.
#pragma once

#include <string>

namespace gm::periods {

struct ArchiveCounts {
  long archivedDocuments = 0, archivedPositions = 0;
  long deletedDocuments = 0, deletedPositions = 0;
  friend bool operator==(const ArchiveCounts&, const ArchiveCounts&) = default;
};

// `closedMonth` the month being closed ("YYMM"), `keptMonths` MEMOMC
// (0: nothing happens), `toArchive` MEMARCH "T".
ArchiveCounts archiveOldTurnover(const std::string& closedMonth, int keptMonths, bool toArchive);

}  // namespace gm::periods
