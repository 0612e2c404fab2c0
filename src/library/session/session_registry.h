// The session's entries in the settings store that stands in for the
// registry: under "HKCU\Software\RUVIZIZ\SHELL" + instance + "\" (the
// instance is empty without a launcher) the key USERS with the value DATA
// (the logged user record as typed text) and, per user, the key
// USERS\<identifier> with one value per module the user is logged into,
// named module number + "-" + login time and holding the login time
// "hh:mm:ss"; and the default values of "HKCU\Software\RUVIZIZ\" + name +
// "\" that the INI store keeps there.
//
// Written at login, removed at the end of work and by the error handler.
// Failed writes show the registry alert (native/registry.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

// REGADDLOGGEDUSER: records that the user is logged into the module now;
// false when it could not be written.
bool addLoggedUser(std::string_view identifier, int module);
// ISUSERLOGGED: the user is logged into some module.
bool isUserLogged(std::string_view identifier);
// REGCLEARLOGGEDUSER: removes the user's entry for the module, then the
// user's key, the USERS key and the session key when they are left empty.
// A failure shows its message and gives false.
bool clearLoggedUser(std::string_view identifier, int module);

// REGADDUSER, REGREADUSER: the logged user record (typed text) of the session.
bool writeSessionUser(std::string_view typedText);
std::string readSessionUser();

// REGADDKEY, REGREADKEY, REGCLEARKEY: the default value of
// "HKCU\Software\RUVIZIZ\" + name + "\".
bool writeSuiteKey(std::string_view name, std::string_view text);
std::string readSuiteKey(std::string_view name);
bool clearSuiteKey(std::string_view name);

void registerSessionRegistryFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
