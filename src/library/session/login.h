// The login (H_CHECK): up to five attempts of identifier and password
// against the users table, the rights test, the lock of the user's record
// that marks the user as logged in for the rest of the session, and the
// last identifier kept in "LAST_ID.CFG" of the current directory.
//
// The questions to the user go through LoginPrompts (the screen kit side
// implements them with its dialogs; tests script them); messages and
// yes/no questions through the context's dialog port. An inactive user is
// refused with a message once the password fits. A user not found is still
// asked a password, so the answer never tells which identifiers exist.
// Acts on the current context; not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::session {

class LoginPrompts {
 public:
  virtual ~LoginPrompts() = default;
  // The identifier dialog with the proposal filled in; none for Esc.
  virtual std::optional<std::string> askIdentifier(const std::string& proposal) = 0;
  // The masked entry (H_GETBOXED); none for Esc.
  virtual std::optional<std::string> askPassword(std::string_view prompt, std::string_view helpKey) = 0;
  // The warning tone (3000 Hz, 2 ticks).
  virtual void tone() = 0;
};

struct LoginRequest {
  int moduleNumber = 5;
  bool skipRightsTest = true;
  std::optional<std::string> identifier;  // given by the caller: not asked
  std::optional<std::string> password;    // given by the caller: not asked
};

enum class LoginOutcome { LoggedIn, Failed, TooManyAttempts };

inline constexpr int kLoginAttempts = 5;
inline constexpr const char* kLastIdentifierFile = "LAST_ID.CFG";

LoginOutcome logIn(const LoginRequest& request, LoginPrompts& prompts);

// The text shown when the attempts are used up (PL852).
std::string intruderMessage();

// Releases the lock of the session user's record (end of the session).
void releaseUserRecord();

}  // namespace gm::session
