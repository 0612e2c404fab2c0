#include "library/catalogue/host_path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/text_utilities.h"

namespace gm::catalogue {
namespace {

namespace fs = std::filesystem;

// Each component that does not exist as spelt is replaced by an entry of
// its directory that matches it without regard to case (the data spell
// names in upper case; the disk may not).
std::string matchCase(const std::string& path) {
  std::error_code ec;
  if (path.empty() || fs::exists(path, ec)) return path;
  std::string resolved = path.front() == '/' ? "/" : "";
  std::size_t start = resolved.size();
  bool matching = true;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    if (matching && !component.empty() && component != "." && component != "..") {
      const std::string parent = resolved.empty() ? "." : resolved;
      if (!fs::exists(resolved + component, ec)) {
        matching = false;
        for (const auto& entry : fs::directory_iterator(parent, ec)) {
          std::string name = entry.path().filename().string();
          if (equalIgnoringCase(name, component)) {
            component = name;
            matching = true;
            break;
          }
        }
      }
    }
    resolved += component;
    if (end < path.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

}  // namespace

std::string hostPath(std::string_view path) {
  if (!path.empty() && path.front() == '/') return matchCase(std::string(path));
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) path.remove_prefix(2);
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  if (!result.empty() && result.front() == '/') {
    std::string root = catalogueState().pathRoot;
    if (!root.empty() && root.back() == '/') root.pop_back();
    result = root + result;
  }
  return matchCase(result);
}

std::string hostFile(std::string_view directory, std::string_view file) {
  std::string joined(directory);
  joined += file;
  return hostPath(joined);
}

}  // namespace gm::catalogue
