// Who is logged in (the list of AKTUZ): a user's record in the users table
// stays locked from login to the end of work, so every record that cannot
// be locked now belongs to a logged-in user. Records that can be locked are
// released at once; the session user's own record (locked by this session)
// is listed first and stays locked.
//
// Acts on the current context's users table; not thread-safe.
#pragma once

#include <string>
#include <vector>

#include "library/session/session_user.h"

namespace gm::session {

struct LoggedInUser {
  std::string number;
  std::string identifier;
  std::string name;
  int module = 0;  // NRMOD: the module the user logged into last
};

std::vector<LoggedInUser> loggedInUsers();

}  // namespace gm::session
