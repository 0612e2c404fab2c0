// Registry paths as the system writes them: a root, the key path and a last
// component, separated by backslashes - "HKCU\Software\Firm\USERS\DATA" or,
// with an empty last component, "HKCU\Software\Firm\USERS\". Key functions
// treat the whole path as a key (the last component is the key's own name,
// empty for the key itself); value functions take the last component as the
// value's name inside the key of the components before it, empty naming the
// key's default value.
//
// Parsing is strict because key components become directory names in the
// settings store (settings_store.h): a key component must be 1 to 255 bytes,
// must not start with '.' (so neither "." nor ".." nor the store's own files
// can be named) and must not contain '/' or NUL. Value names may hold any
// byte but NUL. Roots: HKCU or HKEY_CURRENT_USER, HKLM or
// HKEY_LOCAL_MACHINE, in any case.
//
// Pure functions; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::native {

enum class Hive { CurrentUser, LocalMachine };

// A key: its hive and its components below the hive's root (PL852 names).
struct RegistryKey {
  Hive hive = Hive::CurrentUser;
  std::vector<std::string> components;
};

struct RegistryPath {
  Hive hive = Hive::CurrentUser;
  std::vector<std::string> keyComponents;  // between the root and the last component
  std::string last;

  // The key named by the whole path; nullopt when the last component is not
  // a valid key name.
  std::optional<RegistryKey> asKey() const;
  // The key holding the value named by the last component.
  RegistryKey parentKey() const { return {hive, keyComponents}; }
};

// nullopt when the root is unknown or a key component is invalid.
std::optional<RegistryPath> parseRegistryPath(std::string_view text);

bool isValidKeyName(std::string_view name);

}  // namespace gm::native
