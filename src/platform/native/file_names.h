// File names inside data directories are matched without regard to case:
// the same file is spelt "ROB1.dbf" in one place and "ROB1.DBF" in another,
// and tables written by other programs may carry either case.
#pragma once

#include <string>

namespace gm::native {

// The path of an existing file whose last component matches `path`'s
// without regard to ASCII case (the exact spelling wins when it exists);
// `path` itself when no such file exists (so a new file gets that name).
std::string resolveCaseInsensitive(const std::string& path);

// The last component's extension replaced (or added) - "ROB1", ".NTX" gives
// "ROB1.NTX"; ext includes the dot.
std::string withExtension(const std::string& path, const std::string& ext);

// Whether a file exists at the path (resolved case-insensitively).
bool fileExists(const std::string& path);

// Removes a file; true when it is gone.
bool removeFile(const std::string& path);

}  // namespace gm::native
