// Small files the program writes whole: the error report file that grows
// by appending ("ERRORS.TXT") and files only their owner may read (the
// demo installation's passwords). Results are operating-system codes of
// os_error.h (0 on success). No state; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::native {

// Appends the bytes in one write at the end of the file, created when
// missing (mode 0644 less the umask).
int appendToFile(const std::string& path, std::string_view bytes);

// Writes the file anew with mode 0600 (read and write for its owner only),
// also when it existed with a wider mode.
int writePrivateFile(const std::string& path, std::string_view bytes);

}  // namespace gm::native
