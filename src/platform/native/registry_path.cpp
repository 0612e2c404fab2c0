/*
 * Splits a registry path at its backslashes and checks the parts. Parsing settles the hive and the
 * middle components, but tests the last one only for NUL, since it may be a value name; asKey()
 * applies the stricter key rules when the whole path is meant as a key.
 */
#include "platform/native/registry_path.h"

#include "platform/codepage/pl852.h"

namespace gm::native {
namespace {

constexpr std::size_t kMaxKeyName = 255;

std::optional<Hive> hiveOf(std::string_view root) {
  const std::string name = codepage::upper(root);
  if (name == "HKCU" || name == "HKEY_CURRENT_USER") return Hive::CurrentUser;
  if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE") return Hive::LocalMachine;
  return std::nullopt;
}

}  // namespace

bool isValidKeyName(std::string_view name) {
  // The explicit length 2 keeps the NUL in the search set; a plain literal would end before it.
  return !name.empty() && name.size() <= kMaxKeyName && name.front() != '.' &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::optional<RegistryKey> RegistryPath::asKey() const {
  RegistryKey key = parentKey();
  if (last.empty()) return key;
  if (!isValidKeyName(last)) return std::nullopt;
  key.components.push_back(last);
  return key;
}

std::optional<RegistryPath> parseRegistryPath(std::string_view text) {
  std::vector<std::string_view> parts;
  // Even an empty text yields one part, so parts.front() below is valid.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\\', start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const auto hive = hiveOf(parts.front());
  if (!hive) return std::nullopt;
  RegistryPath path;
  path.hive = *hive;
  if (parts.size() == 1) return path;
  // Stops before the last part. A doubled backslash, as in "HKCU\A\\B", makes an empty middle
  // component and the path is refused.
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    if (!isValidKeyName(parts[i])) return std::nullopt;
    path.keyComponents.emplace_back(parts[i]);
  }
  path.last = std::string(parts.back());
  if (path.last.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace gm::native
