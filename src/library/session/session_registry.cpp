/*
 * Keeps track of who is logged into which module as values under per-user registry keys, and
 * stores single texts under named suite keys. Session paths are rebuilt on each call from the
 * launcher instance, so that instance must stay the same from login to logout, or the entries
 * would be looked for under another key. The key helpers return paths ending in a backslash, and
 * whatever is appended to them names a value.
 */
#include "library/session/session_registry.h"

#include "library/session/session_start.h"
#include "platform/codepage/unicode.h"
#include "platform/native/registry.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

namespace registry = native::registry;

constexpr const char* kSuiteRoot = "HKCU\\Software\\RUVIZIZ\\";

std::string sessionKey() { return std::string(kSuiteRoot) + "SHELL" + SessionRun::current().launcherInstance + "\\"; }
std::string usersKey() { return sessionKey() + "USERS\\"; }
// Identifiers are kept blank-padded in the users table; the key is named by
// the identifier itself.
std::string userKey(std::string_view identifier) {
  while (!identifier.empty() && identifier.back() == ' ') identifier.remove_suffix(1);
  // Blanks are cut only at the end, so "JAN   " and "JAN" reach the same key while inner blanks
  // stay.
  return usersKey() + std::string(identifier) + "\\";
}
// A path ending in "\" names the key's default value.
std::string suiteKey(std::string_view name) { return kSuiteRoot + std::string(name) + "\\"; }


void showRemovalFailure(const char* detail) {
  // Without a dialog port nothing is shown, and the caller's false is the only sign of the
  // failure.
  if (xbase::DialogPort* dialogs = xbase::context().dialogPort())
    dialogs->alert(codepage::pl852("Wystąpił błąd podczas usuwania informacji o zalogowanym użytkowniku;") +
                       codepage::pl852(detail),
                   {});
}

// Removes the key when nothing is left in it; false when that failed.
bool removeWhenEmpty(const std::string& key) { return registry::clearKeyIfEmpty(key); }

}  // namespace

bool addLoggedUser(std::string_view identifier, int module) {
  // The time is read once, so the value's name and its content agree: module 5 at 08:15:30 gives
  // "5-08:15:30" holding "08:15:30".
  const std::string time = xbase::localNow().clockText();
  return registry::write(userKey(identifier) + std::to_string(module) + "-" + time, xbase::Value(time));
}

// Each value in the user's key is one login, so the count covers all modules.
bool isUserLogged(std::string_view identifier) { return registry::countValues(userKey(identifier)) > 0; }

bool clearLoggedUser(std::string_view identifier, int module) {
  const std::string key = userKey(identifier);
  // The dash belongs to the prefix: without it module 1 would also match the entries of module 12.
  const std::string prefix = std::to_string(module) + "-";
  std::string name;
  // The index moves on only past entries that stay, because a deletion shifts the later ones down.
  // With "5-08:00:00", "12-09:10:00" and "5-10:00:00" and module 5, index 0 is deleted, index 0 is
  // then the entry of module 12 and is passed over, and index 1 is deleted.
  for (int index = 0; registry::enumValue(key, index, name) == 0;) {
    if (name.rfind(prefix, 0) != 0) {
      ++index;
      continue;
    }
    if (!registry::deleteValue(key + name)) {
      showRemovalFailure("Nie udało się usunąć zapisu o użytkowniku.");
      return false;
    }
  }
  // Keys are cleared from the innermost outwards, since a key that still holds a subkey is not
  // empty. The user's key thus stays while other modules have entries in it.
  if (!removeWhenEmpty(key)) {
    showRemovalFailure("Nie udało się usunąć klucza użytkownika.");
    return false;
  }
  // USERS may still hold DATA or the keys of other users.
  return removeWhenEmpty(usersKey()) && removeWhenEmpty(sessionKey());
}

bool writeSessionUser(std::string_view typedText) { return registry::write(usersKey() + "DATA", xbase::Value(typedText)); }

std::string readSessionUser() { return std::string(registry::read(usersKey() + "DATA", xbase::Value("")).strOr("")); }

bool writeSuiteKey(std::string_view name, std::string_view text) {
  return registry::write(suiteKey(name), xbase::Value(text));
}

std::string readSuiteKey(std::string_view name) {
  // A missing key and one holding an empty text both read as empty.
  return std::string(registry::read(suiteKey(name), xbase::Value("")).strOr(""));
}

bool clearSuiteKey(std::string_view name) { return registry::clearKey(suiteKey(name)); }

void registerSessionRegistryFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  using xbase::Value;
  // An argument of the wrong type falls back to an empty text or module 0 instead of stopping the
  // call.
  table.add("REGADDLOGGEDUSER",
            [](Args& a) { return Value(addLoggedUser(a[0].strOr(""), static_cast<int>(a[1].numOr(0)))); },
            Reach::Program);
  table.add("ISUSERLOGGED", [](Args& a) { return Value(isUserLogged(a[0].strOr(""))); }, Reach::Program);
  table.add("REGCLEARLOGGEDUSER",
            [](Args& a) { return Value(clearLoggedUser(a[0].strOr(""), static_cast<int>(a[1].numOr(0)))); },
            Reach::Program);
  table.add("REGADDUSER", [](Args& a) { return Value(writeSessionUser(a[0].strOr(""))); }, Reach::Program);
  table.add("REGREADUSER", [](Args&) { return Value(readSessionUser()); }, Reach::Program);
  table.add("REGADDKEY", [](Args& a) { return Value(writeSuiteKey(a[0].strOr(""), a[1].strOr(""))); }, Reach::Program);
  table.add("REGREADKEY", [](Args& a) { return Value(readSuiteKey(a[0].strOr(""))); }, Reach::Program);
  table.add("REGCLEARKEY", [](Args& a) { return Value(clearSuiteKey(a[0].strOr(""))); }, Reach::Program);
}

}  // namespace gm::session
