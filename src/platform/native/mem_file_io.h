// SAVE TO and RESTORE FROM: memory-variable files on disk. The layout and
// the rules of what is saved and how a restore assigns are in
// xbase/mem_file.h; this unit reads and writes the files.
//
// A name without an extension gets ".mem". Names are found without regard
// to case (file_names.h). A save replaces the file atomically (readers see
// the old or the new file). Failures raise the runtime error of the
// operation (GenCode::Create for a save, GenCode::Open for a missing or
// unreadable file, GenCode::Corruption for a damaged one), which the error
// handler may default (the result is then false) or retry. A restore reads
// and checks the whole file before it changes any variable.
//
// Works on the current context's memory variables; the context's thread
// only.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "platform/xbase/mem_file.h"

namespace gm::native {

// The file name with ".mem" added when it has no extension.
std::string memFileName(std::string_view file);

bool saveMemFile(std::string_view file, const xbase::NameFilter& filter = {});

bool restoreMemFile(std::string_view file, xbase::RestoreMode mode = xbase::RestoreMode::Additive,
                    const xbase::NameFilter& filter = {});

// The variables a file holds, apart from the session's (another module's
// parameter file read for a few of its values); none, quietly, when the
// file is missing or cannot be read. A damaged file raises as a restore does.
std::optional<std::vector<xbase::MemVariable>> readMemFile(std::string_view file);

}  // namespace gm::native
