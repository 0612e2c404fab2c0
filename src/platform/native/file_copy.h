// Whole-file copies that a crash never leaves half made: the copy is
// written under a temporary name beside its target, put on disk and then
// renamed over the target, so the target holds the old contents or the
// whole new ones. Used by the period closes for their copies of the card
// tables. The temporary name is "$" and six letters with the extension
// ".$cp"; the copy holds it locked (flock, released by the system when the
// process ends) from its creation to its rename, so a temporary that
// nobody holds was left by a process killed in the middle of a copy.
// Results are statuses (os_error.h codes). Stateless; safe from any
// thread.
#pragma once

#include <string>

#include "platform/native/file.h"

namespace gm::native {

IoStatus copyFileDurably(const std::string& from, const std::string& to);

// Writes `bytes` as the whole new contents of the file in the same way.
IoStatus replaceFileDurably(const std::string& path, const std::string& bytes);

// Removes from the directory the temporaries of copies
// that ended without their rename; one that a running copy holds stays.
// Meant for a run that owns the copies' targets (a close holding the card
// tables exclusively). The number removed.
int removeAbandonedCopies(const std::string& directory);

}  // namespace gm::native
