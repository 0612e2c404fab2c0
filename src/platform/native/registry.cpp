/*
 * Turns path-based registry calls into operations on the settings store. Each path is parsed
 * first, either as a whole key (existence, listing, clearing) or as a parent key plus value name
 * (read, write, delete). Values travel as a type tag with text, made by storedFrom and undone by
 * valueFrom, so the two must change together. Listings share namesOf, while writes and deletes
 * pass their outcome through reportOutcome. Nothing is cached between calls.
 */
#include "platform/native/registry.h"

#include <charconv>
#include <optional>

#include "platform/codepage/unicode.h"
#include "platform/native/os_error.h"
#include "platform/native/registry_path.h"
#include "platform/native/settings_store.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date.h"

namespace gm::native::registry {
namespace {

using xbase::Value;
using ListStatus = SettingsStore::ListStatus;

constexpr std::string_view kWriteFailedAlert =
    "Wystąpił błąd podczas próby zapisu do rejestru.;Proszę sprawdzić i ewentualnie skorygować uprawnienia;"
    "użytkownika do klucza:;HKCU\\Software\\RUVIZIZ\\";

// Shows the alert when a write or delete failed; returns whether it succeeded.
bool reportOutcome(bool succeeded) {
  auto* dialogs = xbase::context().dialogPort();
  if (!succeeded && dialogs) dialogs->alert(codepage::pl852(kWriteFailedAlert), {});
  return succeeded;
}

// "HKCU\A\B" and "HKCU\A\B\" both give the key with components A and B; "HKCU" alone gives the
// hive's root, with no components.
std::optional<RegistryKey> keyOf(std::string_view path) {
  auto parsed = parseRegistryPath(path);
  return parsed ? parsed->asKey() : std::nullopt;
}

// A path that names no valid key never reaches the store: it counts as CannotOpen, which count()
// reports as 0 and enumerate() as kOsFileNotFound.
ListStatus contentsOf(std::string_view path, SettingsStore::Contents& contents) {
  const auto key = keyOf(path);
  return key ? SettingsStore::fromEnvironment().list(*key, contents) : ListStatus::CannotOpen;
}

enum class Listing { Subkeys, Values };

// The sorted names of a key's subkeys or values, and how the listing went.
ListStatus namesOf(std::string_view path, Listing which, std::vector<std::string>& names) {
  SettingsStore::Contents contents;
  const ListStatus status = contentsOf(path, contents);
  names.clear();
  if (which == Listing::Subkeys) {
    names = std::move(contents.subkeys);
  } else {
    for (auto& value : contents.values) names.push_back(std::move(value.name));
  }
  return status;
}

int count(std::string_view path, Listing which) {
  std::vector<std::string> names;
  switch (namesOf(path, which, names)) {
    case ListStatus::Ok: return static_cast<int>(names.size());
    case ListStatus::CannotOpen: return 0;
    case ListStatus::CannotRead: break;
  }
  return -1;
}

// The key is listed afresh on each call, so an index is good only while the key stays unchanged.
// With names A, B and C, deleting A moves B to index 0, and a loop that goes on to index 1 gets C
// and misses B.
int enumerate(std::string_view path, Listing which, int index, std::string& name) {
  std::vector<std::string> names;
  switch (namesOf(path, which, names)) {
    case ListStatus::Ok: break;
    case ListStatus::CannotOpen: return kOsFileNotFound;
    case ListStatus::CannotRead: return kOsReadFault;
  }
  // With three names, index 2 is the last one; index 3 and negative indexes both end the
  // enumeration with kNoMoreItems.
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return kNoMoreItems;
  name = std::move(names[static_cast<std::size_t>(index)]);
  return kOsOk;
}

// The name stays empty here; write() fills it in from the path. Kinds without a stored form give
// nullopt, which write() reports as a failure.
std::optional<StoredValue> storedFrom(const Value& value) {
  if (value.isText()) return StoredValue{{}, StoredType::Text, value.str()};
  if (value.isLogical()) return StoredValue{{}, StoredType::Logical, value.logical() ? "T" : "F"};
  if (value.isDate()) return StoredValue{{}, StoredType::Date, xbase::toDtos(value.date())};
  if (value.isNumber()) {
    char digits[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same number,
    // whatever the locale. A double needs at most 24 characters, so the buffer cannot run out.
    const auto end = std::to_chars(digits, digits + sizeof digits, value.num()).ptr;
    return StoredValue{{}, StoredType::Number, std::string(digits, end)};
  }
  return std::nullopt;
}

Value valueFrom(const StoredValue& stored) {
  switch (stored.type) {
    case StoredType::Text: break;
    // Any text other than "T" reads as false.
    case StoredType::Logical: return Value(stored.data == "T");
    case StoredType::Date: return Value(xbase::fromDtos(stored.data));
    case StoredType::Number: {
      // from_chars leaves the number untouched when it cannot convert the text, so such data reads
      // as 0.
      double number = 0;
      std::from_chars(stored.data.data(), stored.data.data() + stored.data.size(), number);
      return Value(number);
    }
  }
  return Value(stored.data);
}

}  // namespace

bool keyExists(std::string_view path) {
  const auto key = keyOf(path);
  return key && SettingsStore::fromEnvironment().keyExists(*key);
}

bool keyEmpty(std::string_view path) {
  SettingsStore::Contents contents;
  // Also true when the key exists but its contents cannot be read, so a true result does not prove
  // that there is nothing in it.
  return contentsOf(path, contents) != ListStatus::Ok || (contents.subkeys.empty() && contents.values.empty());
}

int countKeys(std::string_view path) { return count(path, Listing::Subkeys); }
int countValues(std::string_view path) { return count(path, Listing::Values); }

int enumKey(std::string_view path, int index, std::string& name) {
  return enumerate(path, Listing::Subkeys, index, name);
}
int enumValue(std::string_view path, int index, std::string& name) {
  return enumerate(path, Listing::Values, index, name);
}

Value read(std::string_view path, const Value& fallback) {
  const auto parsed = parseRegistryPath(path);
  if (!parsed) return fallback;
  const auto stored = SettingsStore::fromEnvironment().read(parsed->parentKey(), parsed->last);
  // The stored kind decides the type of the result, not the kind of the fallback: a caller passing
  // a numeric fallback can still get text back.
  return stored ? valueFrom(*stored) : fallback;
}

bool write(std::string_view path, const Value& value) {
  const auto parsed = parseRegistryPath(path);
  auto stored = storedFrom(value);
  // Checked before the store is opened, so a bad path or an unsupported kind changes nothing there
  // but still shows the alert.
  if (!parsed || !stored) return reportOutcome(false);
  // For "HKCU\A\B" the value B is written into key A.
  stored->name = parsed->last;
  return reportOutcome(SettingsStore::fromEnvironment().write(parsed->parentKey(), *stored) == kOsOk);
}

bool deleteValue(std::string_view path) {
  const auto parsed = parseRegistryPath(path);
  return reportOutcome(parsed &&
                       SettingsStore::fromEnvironment().deleteValue(parsed->parentKey(), parsed->last) == kOsOk);
}

bool clearKey(std::string_view path) {
  const auto key = keyOf(path);
  return reportOutcome(key && SettingsStore::fromEnvironment().deleteKey(*key) == kOsOk);
}

bool clearKeyIfEmpty(std::string_view path) {
  const auto key = keyOf(path);
  return reportOutcome(key && SettingsStore::fromEnvironment().deleteKeyIfEmpty(*key) == kOsOk);
}

}  // namespace gm::native::registry
