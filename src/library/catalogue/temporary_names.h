// Temporary file names in a data directory: "$" (or another prefix)
// followed by the seconds since midnight (at least `digits` digits), taken
// with an exclusive create so that two processes (or two calls within a
// second) never share one; on a collision the number is raised until a free
// name is found.
#pragma once

#include <string>

#include "platform/native/file.h"

namespace gm::catalogue {

struct TemporaryFile {
  std::string stem;     // Linux path without the extension ("/data/$41234")
  native::File file;    // the created file, open; close it to let others use it
  native::IoStatus status;
};

// Creates stem + extension in the Linux directory `directory` (ending with
// "/" or empty for the current one) with a fresh stem.
TemporaryFile createTemporary(const std::string& directory, const std::string& extension,
                              const std::string& prefix = "$", int digits = 0);

}  // namespace gm::catalogue
