// Logs the session's user in with one access level for every module, for
// tests of rights-dependent document entry.
#pragma once

#include <string>

#include "library/session/session_user.h"

namespace gm::documents {

inline void logInWithLevel(char level) {
  session::UserSession& user = session::UserSession::current();
  user.user.levels = std::string(25, level);
  user.user.stage = session::kLoggedInStage;
  user.moduleNumber = 1;
}

}  // namespace gm::documents
