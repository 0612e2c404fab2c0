// The per-user settings store that stands in for the Windows registry.
//
// Layout: each hive is a directory tree; a key is a directory and its values
// live in the file ".values" inside it (format in values_file.h), replaced
// atomically on every change. Directory names are the UTF-8 form of the
// PL852 key names. HKCU is $GM_SETTINGS_DIR (default ~/.config/gm/registry);
// HKLM is the directory "machine" beside it (default ~/.config/gm/machine),
// since a Linux user cannot write a system-wide tree.
//
// Names of keys and values are matched without regard to case, as in the
// registry; a name keeps the case it was first written with. Listings are
// sorted by name, case ignored, in PL852 collation order.
//
// Process safety: a change of a key's values holds an exclusive lock on the
// key's directory, so writers in several processes do not lose each other's
// values; readers never see a half-written file. A store object holds only
// its two root paths; copies may be used from any thread.
#pragma once

#include <functional>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/registry_path.h"
#include "platform/native/values_file.h"

namespace gm::native {

class SettingsStore {
 public:
  struct Roots {
    std::filesystem::path currentUser;
    std::filesystem::path localMachine;
  };
  explicit SettingsStore(Roots roots) : roots_(std::move(roots)) {}
  // The roots named by the environment (see above).
  static SettingsStore fromEnvironment();

  bool keyExists(const RegistryKey& key) const;

  struct Contents {
    std::vector<std::string> subkeys;  // sorted names
    std::vector<StoredValue> values;   // sorted by name
  };
  enum class ListStatus { Ok, CannotOpen, CannotRead };
  ListStatus list(const RegistryKey& key, Contents& out) const;

  std::optional<StoredValue> read(const RegistryKey& key, std::string_view name) const;

  // Writes a value, creating the key and its parents as needed; changes of
  // state return an os code (os_error.h), 0 on success.
  int write(const RegistryKey& key, const StoredValue& value);
  // kOsFileNotFound when the key or the value does not exist.
  int deleteValue(const RegistryKey& key, std::string_view name);
  // Deletes the key with all its subkeys and values; a hive's root cannot be
  // deleted (kOsAccessDenied).
  int deleteKey(const RegistryKey& key);
  // Deletes the key when it has no subkeys and no values, under the key's
  // lock, so that a value another process writes meanwhile is never lost
  // with it; 0 also when the key is not there or not empty.
  int deleteKeyIfEmpty(const RegistryKey& key);

 private:
  const std::filesystem::path& root(Hive hive) const;
  std::optional<std::filesystem::path> locate(const RegistryKey& key) const;
  int locateOrCreate(const RegistryKey& key, std::filesystem::path& dir);
  // Runs `change` on the key's directory under its lock, created as needed;
  // a key another process removed meanwhile is created again.
  int changeLocked(const RegistryKey& key, const std::function<int(const std::filesystem::path&)>& change);

  Roots roots_;
};

}  // namespace gm::native
