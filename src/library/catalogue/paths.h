// Paths in the Windows form the data and the users write (an optional
// drive letter and colon, then names separated by "\"): normalising and
// splitting them, testing, creating and probing directories, and the names
// of the module's memory files. The file system is reached through
// host_path.h.
//
// Text functions are pure; the directory functions touch the file system.
// Acts on the current context (path root, class directories).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

// Trimmed, with "\" added unless empty or ending with "\" or ":".
std::string pathSlash(std::string_view path);
// Trimmed, without one trailing "\".
std::string pathNotSlash(std::string_view path);
// Whether the directory exists (an empty path does).
bool pathExists(std::string_view path);
// Creates every missing directory along the path; true when all exist.
bool pathPrepare(std::string_view path);
// Whether a file can be created in the directory and erased again.
bool pathAccessible(std::string_view directory);
// The components from the last to the first; a leading "\" stays with the
// first, a drive "C:" is a component of its own.
std::vector<std::string> pathToDirectories(std::string_view path);
// Every component but the last, each followed by its separator ("" without
// one); "\" (data's paths) and "/" (the host's) both separate.
std::string extractPath(std::string_view path);
std::string extractFile(std::string_view path);
// The text before the first "."; the text after the last "." ("" without).
std::string extractName(std::string_view text);
std::string extractExtension(std::string_view text);

// A file name a user types: 1 to `most` letters, digits, "_" or "-",
// upper-cased; empty when the text is no such name (a path, "..", a blank),
// so a typed name never leads out of the directory it is put in.
std::string plainFileName(std::string_view typed, std::size_t most);
// What a name refused by plainFileName must be, for the user (PL852).
std::string plainFileNameRule();

// The module's parameter file in the class directory (GMMEM.MEM) and its
// function-key macro file in the current directory (GMDEF.MEM).
std::string moduleMemFile(std::string_view dataClass, std::string_view moduleShortName);
std::string moduleDefFile(std::string_view moduleShortName);
// The module's short name (GCFGNS), "GM" when none is set.
std::string moduleShortName();

// The directory entry field's check: the text through pathSlash, padded to
// the field's width; `accepted` false when `check` is on and the directory
// is not accessible (the message "Brak dostępu do katalogu: X" is shown).
struct DirectoryEntryCheck {
  std::string text;
  bool accepted = true;
};
DirectoryEntryCheck checkDirectoryEntry(std::string_view text, std::size_t width, bool check);
// Whether a directory typed to read files from exists (an empty one, the
// current directory, does); when not, the same message is shown.
bool directoryExistsOrSay(std::string_view typed);

// PATHSLASH, PATHNOTSLASH, PATHEXIST, PATHPREPARE, PATHACCESIBLE, PATHTODIR,
// EXTRACTPATH, EXTRACTFILE, EXTRACTNAME, EXTRACTEXT, PATHMEM, PATHDEF.
void registerPathFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
