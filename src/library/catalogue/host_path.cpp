/*
 * Turns Windows paths into host paths under the configured root and matches them to existing names
 * regardless of case.
 */
#include "library/catalogue/host_path.h"

#include <algorithm>
#include <cctype>

#include "library/catalogue/catalogue_state.h"
#include "platform/native/file_names.h"

namespace gm::catalogue {

std::string hostPath(std::string_view path) {
  // Decided before the text changes: "/d/x" gets no root, while "C:\D\X" becomes "/D/X" behind the
  // root.
  const bool hostForm = !path.empty() && path.front() == '/';
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) path.remove_prefix(2);
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  if (!hostForm && !result.empty() && result.front() == '/') {
    std::string root = catalogueState().pathRoot;
    if (!root.empty() && root.back() == '/') root.pop_back();
    result = root + result;
  }
  return native::resolveCaseInsensitive(result);
}

std::string hostFile(std::string_view directory, std::string_view file) {
  std::string joined(directory);
  // No separator is added, so the directory must end in one.
  joined += file;
  return hostPath(joined);
}

}  // namespace gm::catalogue
