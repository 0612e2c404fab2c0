// The change of the session user's password (USTHASLO): the old password
// when the user has one, the new one until it passes the policy, its
// repetition, then the history entry and the new check number in the users
// table and the session record. The questions go through LoginPrompts,
// messages through the context's dialog port.
//
// Needs a logged-in session; not thread-safe.
#pragma once

#include "library/session/login.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

// True when the new password was saved.
bool changePassword(LoginPrompts& prompts);

// USTHASLO (with the session's prompts).
void registerPasswordChangeFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
