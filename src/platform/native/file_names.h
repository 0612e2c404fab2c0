// File names inside data directories, matched without regard to case: the
// same file is spelt "ROB1.dbf" in one place and "ROB1.DBF" in another,
// directories in data are written in upper case, and tables written by
// other programs may carry either case. Also the changes of directory
// entries (rename, link, remove) and the flush of a directory, each a
// single system call through the seam (io_seam.h).
//
// Stateless; safe from any thread.
#pragma once

#include <string>

#include "platform/native/file.h"

namespace gm::native {

// The path of an existing file or directory that matches `path` without
// regard to ASCII case: each component that does not exist as spelt is
// replaced by an entry of its directory that matches it ("." and ".." are
// kept; the exact spelling wins). Components after the first one that
// matches nothing are kept as given, so a new file gets the name asked for.
std::string resolveCaseInsensitive(const std::string& path);

// The last component's extension replaced (or added) - "ROB1", ".NTX" gives
// "ROB1.NTX"; ext includes the dot.
std::string withExtension(const std::string& path, const std::string& ext);

// Whether a file exists at the path (resolved case-insensitively).
bool fileExists(const std::string& path);
// Whether a file exists at exactly that path.
bool exactFileExists(const std::string& path);

// Removes a file (resolved case-insensitively); true when it is gone.
bool removeFile(const std::string& path);

// Entry changes at exactly the paths given. renameEntry replaces `to`
// atomically when it exists; removeEntry of a missing file succeeds;
// linkEntry gives an existing file a second name.
IoStatus renameEntry(const std::string& from, const std::string& to);
IoStatus removeEntry(const std::string& path);
IoStatus linkEntry(const std::string& existing, const std::string& newName);
// Puts the directory holding `path` on disk (its entries' changes). Some
// file systems refuse it; that is not a failure.
void syncDirectoryOf(const std::string& path);

}  // namespace gm::native
