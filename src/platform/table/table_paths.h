// File names of tables and indexes as callers give them: the default
// extension added when the name has none, and the existing file found
// without regard to case (native/file_names.h). Pure functions over the
// file system's directory listing.
#pragma once

#include <string>
#include <string_view>

namespace gm::table {

// `path` with `extension` (".DBF", ".NTX" ...) added when its last
// component has no extension, resolved case-insensitively.
std::string tableFilePath(const std::string& path, const char* extension);

// The last component without its extension, upper-cased ("data/kc.dbf"
// gives "KC"): the default alias.
std::string baseNameUpper(const std::string& path);

// Upper-cased ASCII, trailing blanks removed (aliases).
std::string aliasName(std::string_view text);

}  // namespace gm::table
