// Directories and file facts of the host: the current directory, absolute
// paths, creating directories, erasing a file with the reason of a
// failure, the free space of a disk and the day a file was last written. Library and module code reaches the file system
// through these and the other helpers of this directory, never directly.
//
// Paths are host (Linux) paths; the catalogue maps Windows-form paths to
// them first (library/catalogue/host_path.h). No state; safe from any
// thread (the current directory is the process's).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/date.h"

namespace gm::native {

// The process's current directory; empty when it cannot be read.
std::string currentDirectory();

// `path` made absolute against the current directory (not resolved).
std::string absolutePath(const std::string& path);

bool isDirectory(const std::string& path);

// The names of the directory's subdirectories, sorted; empty when it cannot
// be read.
std::vector<std::string> subdirectories(const std::string& path);

// Whether both paths name one existing file or directory (the same device
// and inode), however they are spelt: case, separators, links.
bool sameEntry(const std::string& a, const std::string& b);

// Creates the directory and any missing parents; true when it exists
// afterwards.
bool createDirectories(const std::string& path);

// Creates one directory whose parent exists; false when it could not be
// made (also when it exists already).
bool createDirectory(const std::string& path);

// Erases the file at exactly that path: 0, or the operating-system code
// (os_error.h) of the failure (kOsFileNotFound when there was none).
int eraseFile(const std::string& path);

// The bytes free for this user on the disk that holds `path`.
std::optional<std::uintmax_t> freeDiskSpace(const std::string& path);

// The local day on which the file was last written; none when it cannot be
// read.
std::optional<xbase::Date> modificationDay(const std::string& path);

}  // namespace gm::native
