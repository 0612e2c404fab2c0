/*
 * Maps registry keys to directories and keeps a key's values in one text file inside its
 * directory. A lookup walks down from the hive's root one component at a time and gives up at the
 * first one missing; a write takes the same walk but creates what it lacks. Writing or deleting a
 * value then follows one pattern: lock the directory, confirm it is still linked, read the whole
 * list, alter it and store it again. Reading and listing take no lock and depend on the file being
 * replaced in one step. Changes report failure as an os code, with zero for success.
 */
#include "platform/native/settings_store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"

namespace gm::native {
namespace {

namespace fs = std::filesystem;

// The leading dot also matters to subkeyNames, which skips dotted entries and so does not take
// this file for a key.
constexpr char kValuesFile[] = ".values";

// Passes the error's number on as an errno value, which is what std::filesystem reports on POSIX
// systems.
int osCode(const std::error_code& ec) { return ec ? osCodeFromErrno(ec.value()) : kOsOk; }

bool sameName(std::string_view a, std::string_view b) { return codepage::upper(a) == codepage::upper(b); }

bool nameLess(std::string_view a, std::string_view b) {
  return codepage::compare(codepage::upper(a), codepage::upper(b)) < 0;
}

fs::path diskName(std::string_view pl852Name) { return fs::path(codepage::utf8FromPl852(pl852Name)); }

// The PL852 names of the keys (subdirectories) of a key directory.
int subkeyNames(const fs::path& dir, std::vector<std::string>& names) {
  std::error_code ec;
  // A failed open or increment sets ec, which ends the loop; the names gathered so far stay in the
  // vector, so callers must check the code before using them.
  for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    // The separate typeError keeps an entry that cannot be examined, such as one removed during
    // the scan, from ending the whole listing; it is just left out.
    if (name.front() != '.' && it->is_directory(typeError)) names.push_back(codepage::pl852FromUtf8(name));
  }
  return osCode(ec);
}

// The subdirectory of `dir` that names the key `name` in any case.
std::optional<fs::path> findSubkey(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  // The exact spelling is tried first because it costs one lookup. Only when that fails is the
  // directory scanned for a name that differs in case, so asking for "SETUP" still finds "Setup".
  fs::path exact = dir / diskName(name);
  if (fs::is_directory(exact, ec)) return exact;
  std::vector<std::string> names;
  if (subkeyNames(dir, names) != kOsOk) return std::nullopt;
  for (const auto& candidate : names)
    if (sameName(candidate, name)) return dir / diskName(candidate);
  return std::nullopt;
}

// The values of a key directory; a key without the file has none.
int readValues(const fs::path& dir, std::vector<StoredValue>& values) {
  std::string text;
  const int code = readWholeFile(dir / kValuesFile, text);
  // A missing file counts as success and leaves the vector as the caller passed it, so callers
  // hand in an empty one.
  if (code == kOsFileNotFound) return kOsOk;
  if (code == kOsOk) values = parseValues(text);
  return code;
}

int storeValues(const fs::path& dir, std::vector<StoredValue>& values) {
  // An empty list is stored as no file at all, which readValues takes as no values. Removing a
  // file that is already absent is no error here.
  if (values.empty()) {
    std::error_code ec;
    fs::remove(dir / kValuesFile, ec);
    return osCode(ec);
  }
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return nameLess(a.name, b.name); });
  return replaceFileAtomically(dir / kValuesFile, formatValues(values));
}

std::vector<StoredValue>::iterator findValue(std::vector<StoredValue>& values, std::string_view name) {
  return std::find_if(values.begin(), values.end(), [&](const auto& v) { return sameName(v.name, name); });
}

}  // namespace

SettingsStore SettingsStore::fromEnvironment() {
  fs::path user;
  // A variable that is set but empty counts as unset; the same goes for HOME, whose fallback is
  // the current directory.
  if (const char* dir = std::getenv("GM_SETTINGS_DIR"); dir && *dir) {
    user = dir;
  } else {
    const char* home = std::getenv("HOME");
    user = fs::path(home && *home ? home : ".") / ".config" / "gm" / "registry";
  }
  user = user.lexically_normal();
  // A trailing slash leaves the last path element empty, and parent_path would then strip just the
  // slash. With "/a/b/" the machine hive would land in "/a/b/machine", inside the user hive; cut
  // to "/a/b" first, it becomes "/a/machine".
  if (!user.has_filename()) user = user.parent_path();
  return SettingsStore({user, user.parent_path() / "machine"});
}

const fs::path& SettingsStore::root(Hive hive) const {
  return hive == Hive::LocalMachine ? roots_.localMachine : roots_.currentUser;
}

std::optional<fs::path> SettingsStore::locate(const RegistryKey& key) const {
  std::error_code ec;
  fs::path dir = root(key.hive);
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  // A key without components skips the loop and yields the hive's root itself.
  for (const auto& component : key.components) {
    auto next = findSubkey(dir, component);
    if (!next) return std::nullopt;
    dir = std::move(*next);
  }
  return dir;
}

// Leaves dir at the last level reached when it fails, so the path is meaningful to the caller only
// with kOsOk.
int SettingsStore::locateOrCreate(const RegistryKey& key, fs::path& dir) {
  std::error_code ec;
  dir = root(key.hive);
  fs::create_directories(dir, ec);
  if (ec) return osCode(ec);
  for (const auto& component : key.components) {
    auto next = findSubkey(dir, component);
    if (!next) {
      // Another process may create the same key meanwhile: look again.
      fs::create_directory(dir / diskName(component), ec);
      // Decided by looking again, not by the result of the creation: whoever made the directory,
      // the walk goes on if it is there. If creation reported no error and the key is still
      // absent, it was removed in between, and kOsPathNotFound lets changeLocked try again.
      next = findSubkey(dir, component);
      if (!next) return ec ? osCode(ec) : kOsPathNotFound;
    }
    dir = std::move(*next);
  }
  return kOsOk;
}

bool SettingsStore::keyExists(const RegistryKey& key) const { return locate(key).has_value(); }

SettingsStore::ListStatus SettingsStore::list(const RegistryKey& key, Contents& out) const {
  out = {};
  const auto dir = locate(key);
  // A key that does not exist and one whose directory cannot be listed give the same status.
  if (!dir || subkeyNames(*dir, out.subkeys) != kOsOk) return ListStatus::CannotOpen;
  // On this path out already holds the subkeys, still unsorted; callers should use the contents
  // only with ListStatus::Ok.
  if (readValues(*dir, out.values) != kOsOk) return ListStatus::CannotRead;
  std::sort(out.subkeys.begin(), out.subkeys.end(), nameLess);
  std::sort(out.values.begin(), out.values.end(),
            [](const auto& a, const auto& b) { return nameLess(a.name, b.name); });
  return ListStatus::Ok;
}

std::optional<StoredValue> SettingsStore::read(const RegistryKey& key, std::string_view name) const {
  const auto dir = locate(key);
  std::vector<StoredValue> values;
  // A missing key, an unreadable values file and an absent value all come back as nullopt, so a
  // caller cannot tell them apart.
  if (!dir || readValues(*dir, values) != kOsOk) return std::nullopt;
  auto it = findValue(values, name);
  if (it == values.end()) return std::nullopt;
  return std::move(*it);
}

int SettingsStore::changeLocked(const RegistryKey& key, const std::function<int(const fs::path&)>& change) {
  // A removal of an empty key by another process can come between finding
  // the directory and locking it; a few rounds outlast any such run.
  constexpr int kRounds = 16;
  int code = kOsPathNotFound;
  for (int round = 0; round < kRounds; ++round) {
    fs::path dir;
    // The two "not found" codes mean that a directory vanished during the walk, which another
    // round can mend. Other codes, such as a refused access, would come back each time and are
    // returned at once.
    if ((code = locateOrCreate(key, dir)) != kOsOk && code != kOsPathNotFound && code != kOsFileNotFound) return code;
    if (code != kOsOk) continue;
    DirectoryLock lock(dir);
    // The lock may be granted on a directory that was removed while this process waited for it.
    // Without the stillLinked check the change would go into a directory that no path reaches any
    // more.
    if (lock.status() == kOsOk && lock.stillLinked()) return change(dir);
    // A lock that was granted on an unlinked directory has status zero; it is turned into
    // kOsPathNotFound so that running out of rounds cannot look like success.
    code = lock.status() ? lock.status() : kOsPathNotFound;
  }
  return code;
}

int SettingsStore::write(const RegistryKey& key, const StoredValue& value) {
  return changeLocked(key, [&value](const fs::path& dir) {
    std::vector<StoredValue> values;
    // Stops before storing anything: going on with an empty list after a failed read would replace
    // the existing values with just the new one.
    if (int code = readValues(dir, values)) return code;
    // An existing entry gets a new type and data but keeps its name, which is how the case of the
    // first writing survives.
    if (auto it = findValue(values, value.name); it != values.end()) {
      it->type = value.type;
      it->data = value.data;
    } else {
      values.push_back(value);
    }
    return storeValues(dir, values);
  });
}

int SettingsStore::deleteValue(const RegistryKey& key, std::string_view name) {
  const auto dir = locate(key);
  if (!dir) return kOsFileNotFound;
  DirectoryLock lock(*dir);
  if (lock.status()) return lock.status();
  // The key was removed between locate and the lock, so its values are gone as well.
  if (!lock.stillLinked()) return kOsFileNotFound;
  std::vector<StoredValue> values;
  if (int code = readValues(*dir, values)) return code;
  auto it = findValue(values, name);
  if (it == values.end()) return kOsFileNotFound;
  values.erase(it);
  return storeValues(*dir, values);
}

int SettingsStore::deleteKey(const RegistryKey& key) {
  // An empty component list means the hive's root, which locate would otherwise hand over for
  // removal.
  if (key.components.empty()) return kOsAccessDenied;
  const auto dir = locate(key);
  if (!dir) return kOsFileNotFound;
  std::error_code ec;
  fs::remove_all(*dir, ec);
  return osCode(ec);
}

int SettingsStore::deleteKeyIfEmpty(const RegistryKey& key) {
  if (key.components.empty()) return kOsAccessDenied;
  const auto dir = locate(key);
  // A key already gone is the result the caller wanted, so it counts as success, unlike in
  // deleteKey.
  if (!dir) return kOsOk;
  DirectoryLock lock(*dir);
  if (lock.status() == kOsFileNotFound || lock.status() == kOsPathNotFound || !lock.stillLinked()) return kOsOk;
  if (lock.status()) return lock.status();
  std::vector<std::string> subkeys;
  std::vector<StoredValue> values;
  if (int code = subkeyNames(*dir, subkeys)) return code;
  if (int code = readValues(*dir, values)) return code;
  if (!subkeys.empty() || !values.empty()) return kOsOk;
  std::error_code ec;
  // The file can exist and still yield no values, and rmdir refuses a directory that has anything
  // left in it.
  fs::remove(*dir / kValuesFile, ec);
  if (ec) return osCode(ec);
  // A subkey created meanwhile (its writer locks the subkey, not this key)
  // keeps the key: the removal fails as "not empty" and is let go.
  if (::rmdir(dir->c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST && errno != ENOENT)
    return osCodeFromErrno(errno);
  return kOsOk;
}

}  // namespace gm::native
