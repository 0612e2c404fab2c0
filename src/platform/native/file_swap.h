// Replaces a set of files in one directory by new ones so that a process
// killed at any moment leaves either every old file or, once
// recoverSwap() has run, every new one - used where a table and its
// indexes change together (pack, zap, the rebuild by copying).
//
// The caller writes each new file under a temporary name beside the one it
// replaces (File::createTemporary), puts it on disk (File::sync) and keeps
// the files open that others must not open meanwhile. commitSwap() then
//   1. writes the journal (the steps, by name) under a temporary name, puts
//      it on disk and renames it into place: from here on the swap is
//      decided, and a recovery completes it;
//   2. gives every file about to be replaced or removed a second name (a
//      hard link, "<journal>.<step>"), so the swap can still be undone;
//   3. renames each new file over its target, or removes the target, in
//      order;
//   4. puts the directory on disk and removes the second names and the
//      journal.
// A failure before step 3 removes the new files and returns the error. A
// failure in step 3 undoes the steps done, newest first: the new file gets
// its temporary name back and the old one its name, so the old set stands
// again, the new files are removed and the error is returned. When the
// undoing fails as well (or a file had no second name because the file
// system has no hard links), the journal and the new files stay and the
// next recovery completes the swap.
//
// recoverSwap() is called before the files are opened: it completes the
// swap of a journal left behind (every new file still under its temporary
// name is renamed over its target, every target of a removal removed) and
// removes the journal. The journal is locked (flock) while a swap or a
// recovery works on it, so two processes never work on one journal.
//
// Stateless; safe from any thread. Errors are statuses (os_error.h codes).
#pragma once

#include <string>
#include <vector>

#include "platform/native/file.h"

namespace gm::native {

struct SwapStep {
  std::string replacement;  // the new file; empty: the target is removed
  std::string target;       // in the same directory as the journal
};

IoStatus commitSwap(const std::string& journal, const std::vector<SwapStep>& steps);

// Ok when there is no journal or its swap was completed.
IoStatus recoverSwap(const std::string& journal);

// The journal of the swaps of a table's files: the table file's name with
// the extension ".$$J".
std::string swapJournalOf(const std::string& tableFile);

}  // namespace gm::native
