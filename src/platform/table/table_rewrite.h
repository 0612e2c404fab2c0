// The new files of a table written under temporary names beside the old
// ones and then swapped in at once (native/file_swap.h): pack, zap and
// reindex, and the catalogue's rebuild by copying. A process killed at any
// moment leaves the old table with its indexes, or - completed by the next
// open of the table, which recovers the swap's journal - the new ones.
// Files each complete on their own (a reindex's new indexes of an
// unchanged table: any mix of old and new ones agrees with it) are instead
// renamed into place one by one, without the journal (place).
//
// The caller holds the table exclusively, writes each new file and puts it
// on disk, then commits. Files that were not swapped in (a failure before
// or during the commit) are removed when the rewrite ends. Errors are
// raised (table_error.h). Not thread-safe; one rewrite per table at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/native/file.h"
#include "platform/native/file_swap.h"

namespace gm::table {

class TableRewrite {
 public:
  // `tablePath` names the journal (native::swapJournalOf).
  explicit TableRewrite(const std::string& tablePath);
  ~TableRewrite();
  TableRewrite(const TableRewrite&) = delete;
  TableRewrite& operator=(const TableRewrite&) = delete;

  // A new, empty file to take the place of `target`, open exclusively.
  native::File create(const std::string& target);
  // A file written elsewhere (and put on disk) takes the place of `target`.
  void add(const std::string& replacement, const std::string& target);
  // `target` goes away with the swap.
  void remove(const std::string& target);
  // Swaps every file in; on a failure the old files stand (or the next open
  // completes the swap) and the error is raised.
  void commit();
  // Renames the new file of the `step`-th create() over its target (the
  // error raised when it cannot); files not placed are removed when the
  // rewrite ends.
  void place(std::size_t step);

 private:
  std::string table_;
  std::vector<native::SwapStep> steps_;
  bool committed_ = false;
};

// Completes a swap of the table's files that a killed process left; throws
// the open error when it cannot (as the pieces of an open do).
void recoverTableFiles(const std::string& tablePath);

}  // namespace gm::table
