// The registry functions of the system (WIN_REG...), over the settings
// store of settings_store.h. Paths are "HKCU\key path\last component" as
// described in registry_path.h; a path that does not parse behaves as a key
// that cannot be opened, or as a failed write.
//
// Every failed write or delete shows the registry alert through the current
// context's dialog port (when one is attached) and then reports the failure
// as the function's result. Deleting a value or a key that does not exist is
// such a failure, as in the registry.
//
// Called by the session start and end, the INI parameter store and the
// printer settings, and by name through the function table
// (native_functions.h). Each call opens the store named by the environment
// at that moment; see settings_store.h for process safety.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::native::registry {

// Result of the enumerations when the index is past the last entry.
constexpr int kNoMoreItems = 259;

// WIN_REGKEYEXIST: the key named by the whole path exists.
bool keyExists(std::string_view path);
// WIN_REGKEYEMPTY: the key has no subkeys and no values, or cannot be opened.
bool keyEmpty(std::string_view path);
// WIN_REGCOUNTKEYS, WIN_REGCOUNTVALUES: 0 when the key cannot be opened, -1
// when its contents cannot be read.
int countKeys(std::string_view path);
int countValues(std::string_view path);
// WIN_REGENUMKEY, WIN_REGENUMVALUE: the name of the 0-based index-th subkey
// or value in the sorted listing; 0 on success, kNoMoreItems past the end,
// another os code when the key cannot be read (name is then unchanged).
int enumKey(std::string_view path, int index, std::string& name);
int enumValue(std::string_view path, int index, std::string& name);

// WIN_REGREAD: the value named by the last component, as the kind it was
// written with (C, N, L or D); `fallback` when there is none.
xbase::Value read(std::string_view path, const xbase::Value& fallback = {});
// WIN_REGWRITE: stores a C, M, N, L or D value under the last component,
// creating the keys of the path; false (after the alert) on failure and for
// values of other kinds.
bool write(std::string_view path, const xbase::Value& value);
// WIN_REGDELVALUE: deletes the value named by the last component.
bool deleteValue(std::string_view path);
// WIN_REGCLEARKEY: deletes the key named by the whole path with its tree.
bool clearKey(std::string_view path);
// Deletes the key when it holds nothing, in one step that a concurrent
// write cannot fall between; true also when it is not there or not empty.
bool clearKeyIfEmpty(std::string_view path);

}  // namespace gm::native::registry
