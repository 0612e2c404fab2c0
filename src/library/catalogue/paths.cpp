/*
 * Takes apart, normalises, checks and creates directory paths written in either Windows or host
 * form, and builds the names of a module's memory files. The text functions work on the path as
 * written; those that touch the disk pass it through hostPath() first. pathSlash() and
 * pathNotSlash() give the rest a known ending to rely on. Checks of typed directories go on to
 * tell the user about a refusal, and the last function registers the set for programs and
 * expressions.
 */
#include "library/catalogue/paths.h"

#include <cctype>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/temporary_names.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using xbase::Args;
using xbase::Value;

bool hasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

constexpr std::string_view kSeparators = "\\/";

// The separator a path takes: "\" in the Windows form data write (a drive,
// or "\" and no "/"), else the host's "/".
char separatorOf(std::string_view path) {
  // A drive settles it, even in "C:/DANE". Without one, a path that mixes both separators, or has
  // none, takes "/".
  if (hasDrive(path)) return '\\';
  return path.find('\\') != std::string_view::npos && path.find('/') == std::string_view::npos ? '\\' : '/';
}

bool isDirectory(const std::string& windowsPath) { return native::isDirectory(hostPath(windowsPath)); }

}  // namespace

std::string pathSlash(std::string_view path) {
  std::string result = trimmed(path);
  // "C:" is left alone because a separator after it would change its meaning from the drive's
  // current directory to its root. Empty text stays empty for the same reason.
  if (!result.empty() && !isSeparator(result.back()) && result.back() != ':') result += separatorOf(result);
  return result;
}

std::string pathNotSlash(std::string_view path) {
  std::string result = trimmed(path);
  // One separator at most is removed, and a lone "/" is kept because nothing would be left to name
  // the root.
  if (!result.empty() && isSeparator(result.back()) && result != "/") result.pop_back();
  return result;
}

bool pathExists(std::string_view path) {
  std::string whole = trimmed(path);
  // An empty path means the current directory, which is taken to exist.
  if (whole.empty()) return true;
  std::string target = hasDrive(whole) ? whole.substr(0, 2) : std::string();
  std::string_view directory = std::string_view(whole).substr(target.size());
  // The separator is dropped from "C:\DANE\" before the check, but a path that is only a separator
  // keeps it.
  if (whole.size() > 1 && !directory.empty() && isSeparator(directory.back())) directory.remove_suffix(1);
  // A bare drive gets a full stop, so "C:" is checked as "C:.".
  target.append(directory.empty() ? std::string_view(".") : directory);
  return isDirectory(target);
}

bool pathPrepare(std::string_view path) {
  const std::string whole = pathSlash(path);
  const std::string drive = hasDrive(whole) ? whole.substr(0, 2) : std::string();
  const std::string rest = whole.substr(drive.size());
  // The search starts at 1 so that a leading separator is not taken for the end of an empty name.
  // pathSlash() has put a separator at the end, so the last directory is reached too: "C:\A\B"
  // makes "C:\A", then "C:\A\B".
  for (std::size_t slash = rest.find_first_of(kSeparators, 1); slash != std::string::npos;
       slash = rest.find_first_of(kSeparators, slash + 1)) {
    const std::string directory = drive + rest.substr(0, slash);
    if (isDirectory(directory)) continue;
    // Each level needs its parent, so the first failure ends the work; directories made before it
    // remain.
    if (!native::createDirectory(hostPath(directory))) return false;
  }
  return true;
}

bool pathAccessible(std::string_view directory) {
  // Access is proved by really creating a file, and the answer is true only if it can also be
  // removed, so the probe leaves nothing behind on success.
  TemporaryFile probe = createTemporary(hostPath(pathSlash(directory)), ".TMP");
  if (!probe.status.ok()) return false;
  probe.file.close();
  return native::removeFile(probe.stem + ".TMP");
}

std::vector<std::string> pathToDirectories(std::string_view path) {
  std::string rest = pathNotSlash(path);
  std::vector<std::string> forward;
  if (hasDrive(rest)) {
    forward.push_back(rest.substr(0, 2));
    rest.erase(0, 2);
  }
  std::size_t start = 0;
  // The leading separator stays with the first directory, so that the parts still tell an absolute
  // path from a relative one. "C:\A\B" splits into "C:", "\A" and "B".
  if (!rest.empty() && isSeparator(rest.front())) {
    const std::size_t end = rest.find_first_of(kSeparators, 1);
    forward.push_back(rest.substr(0, end));
    // With no further separator, the start is put past the end so that the loop below adds
    // nothing.
    start = end == std::string::npos ? rest.size() + 1 : end + 1;
  }
  while (start < rest.size()) {
    std::size_t end = rest.find_first_of(kSeparators, start);
    if (end == std::string::npos) end = rest.size();
    forward.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  // The deepest directory comes first in the result: "B", "\A", "C:".
  return {forward.rbegin(), forward.rend()};
}

std::string extractPath(std::string_view path) {
  // The separator stays with the path, so this result and that of extractFile() join back into the
  // original text.
  const std::size_t last = path.find_last_of("\\/");
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string extractFile(std::string_view path) {
  const std::size_t last = path.find_last_of("\\/");
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

// Cuts at the first full stop, while extractExtension() looks for the last: "A.B.C" gives "A" and
// "C". Text without one is returned whole.
std::string extractName(std::string_view text) { return std::string(text.substr(0, text.find('.'))); }

std::string extractExtension(std::string_view text) {
  const std::size_t last = text.rfind('.');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(last + 1));
}

std::string plainFileName(std::string_view typed, std::size_t most) {
  const std::string name = trimmed(typed);
  // The length is measured after trimming. An empty result is the sign of refusal here and for a
  // forbidden character.
  if (name.empty() || name.size() > most) return {};
  std::string upper;
  for (const char c : name) {
    // The character functions need an unsigned value, since a negative char would be undefined
    // behaviour for them.
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_' && c != '-') return {};
    upper += static_cast<char>(std::toupper(u));
  }
  return upper;
}

std::string plainFileNameRule() {
  return polish("Niepoprawna nazwa zbioru;nazwa może zawierać tylko litery, cyfry, _ i -");
}

std::string moduleMemFile(std::string_view dataClass, std::string_view shortName) {
  const std::string directory = catalogueState().classDirectories.directoryOf(dataClass);
  // The name part is held to eight characters: "GM" gives "GMMEM.MEM", and "MAGAZYN" gives
  // "MAGAZYNM.MEM".
  return trimmed(directory + (std::string(shortName) + "MEM").substr(0, 8) + ".MEM");
}

// Shortened in the same way, but without a directory in front.
std::string moduleDefFile(std::string_view shortName) { return trimmed((std::string(shortName) + "DEF").substr(0, 8) + ".MEM"); }

namespace {

// Returns false after the message so that callers can use the call itself as their negative
// answer.
bool refusedDirectory(const std::string& directory) {
  ask(polish("Brak dostępu do katalogu: ") + directory, {});
  return false;
}

}  // namespace

DirectoryEntryCheck checkDirectoryEntry(std::string_view text, std::size_t width, bool check) {
  DirectoryEntryCheck result{pathSlash(text), true};
  // Copied before the padding, so that the access check and the message get the path without
  // trailing blanks.
  const std::string directory = result.text;
  // Short text is filled up to the width of the entry field; longer text is kept whole, not cut.
  if (result.text.size() < width) result.text.resize(width, ' ');
  if (check && !pathAccessible(directory)) result.accepted = refusedDirectory(directory);
  return result;
}

// The message appears only when the directory is missing, and empty text passes because
// pathExists() accepts it.
bool directoryExistsOrSay(std::string_view typed) { return pathExists(typed) || refusedDirectory(pathSlash(typed)); }

std::string moduleShortName() {
  // A function that is not registered, or that returns a blank or something other than text, leads
  // to the default name.
  if (xbase::functions().find("GCFGNS")) {
    Value name = xbase::functions().call("GCFGNS", xbase::ValueList{});
    if (name.isText() && !trimmed(name.str()).empty()) return trimmed(name.str());
  }
  return "GM";
}

void registerPathFunctions(xbase::FunctionTable& table) {
  constexpr auto program = xbase::Reach::Program;
  constexpr auto pure = xbase::Reach::Expressions;
  // The lambdas below capture this helper by copy, because the table keeps them after this
  // function has returned.
  auto text = [](Args& args) { return args[0].strOr(""); };
  table.add("PATHSLASH", [text](Args& args) { return Value(pathSlash(text(args))); }, pure);
  table.add("PATHNOTSLASH", [text](Args& args) { return Value(pathNotSlash(text(args))); }, pure);
  table.add("PATHEXIST", [text](Args& args) { return Value(pathExists(text(args))); }, program);
  table.add("PATHPREPARE", [text](Args& args) { return Value(pathPrepare(text(args))); }, program);
  table.add("PATHACCESIBLE", [text](Args& args) { return Value(pathAccessible(text(args))); }, program);
  table.add("PATHTODIR", [text](Args& args) {
    xbase::ValueList parts;
    for (std::string& part : pathToDirectories(text(args))) parts.emplace_back(std::move(part));
    return Value::makeArray(std::move(parts));
  }, pure);
  table.add("EXTRACTPATH", [text](Args& args) { return Value(extractPath(text(args))); }, pure);
  table.add("EXTRACTFILE", [text](Args& args) { return Value(extractFile(text(args))); }, pure);
  table.add("EXTRACTNAME", [text](Args& args) { return Value(extractName(text(args))); }, pure);
  table.add("EXTRACTEXT", [text](Args& args) { return Value(extractExtension(text(args))); }, pure);
  table.add("PATHMEM", [](Args& args) { return Value(moduleMemFile(args[0].strOr(""), moduleShortName())); }, program);
  table.add("PATHDEF", [](Args&) { return Value(moduleDefFile(moduleShortName())); }, program);
}

}  // namespace gm::catalogue
