/*
 * Works on a path's last component, the part after the final '/', so a dot in a directory name is
 * never taken for an extension.
 */
#include "platform/table/table_paths.h"

#include <cctype>

#include "platform/native/file_names.h"

namespace gm::table {
namespace {

std::size_t lastComponent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string tableFilePath(const std::string& path, const char* extension) {
  const bool hasExtension = path.find('.', lastComponent(path)) != std::string::npos;
  return native::resolveCaseInsensitive(hasExtension ? path : path + extension);
}

std::string baseNameUpper(const std::string& path) {
  std::string name = path.substr(lastComponent(path));
  // Cuts at the last dot only, so "a.b.dbf" gives "A.B"; a name whose only dot comes first, such
  // as ".dbf", is kept whole.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return aliasName(name);
}

std::string aliasName(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace gm::table
