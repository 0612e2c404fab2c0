// Whole-file copies that a crash never leaves half made: the copy is
// written under a temporary name beside its target, put on disk and then
// renamed over the target, so the target holds the old contents or the
// whole new ones. Used by the period closes for their copies of the card
// tables. Results are statuses (os_error.h codes). Stateless; safe from
// any thread.
#pragma once

#include <string>

#include "platform/native/file.h"

namespace gm::native {

IoStatus copyFileDurably(const std::string& from, const std::string& to);

// Writes `bytes` as the whole new contents of the file in the same way.
IoStatus replaceFileDurably(const std::string& path, const std::string& bytes);

}  // namespace gm::native
