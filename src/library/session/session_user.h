// The session user: the ten-element record every function asks for the
// user's number, name and access levels (H_SETGET), the session's module
// number, the rights tests (USER_RIGHT, USER_RMOD) and the print
// permissions, and the password check number stored in the users table.
//
// Kept per session as a context extension (UserSession::current()). The
// login (login.h) is the only writer of a logged-in record; until then the
// record is the "nobody" record: user " 0" with no access level, so nothing
// that tests rights admits anyone. Not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/context.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

inline constexpr int kNoAccess = 6;
inline constexpr double kLoggedInStage = 6;
inline constexpr double kBeforeLoginStage = 5;

struct SessionUserRecord {
  std::string number = " 0";                       // NR_UZYTK
  std::string identifier;                          // IDENT, trimmed
  std::string name;                                // NAZWISKO, trimmed
  double passwordCheck = 0;                        // HASLO
  std::string levels = std::string(25, '6');       // UPR: digit n = level for module n
  std::string directory;                           // KATALOG
  double stage = kBeforeLoginStage;                // 6 once logged in
  double recno = 0;                                // record in the users table
  std::string printRights = std::string(26, '1');  // WYDRUK
  bool active = true;                              // AKTYWNY

  xbase::Value toValue() const;
  static std::optional<SessionUserRecord> fromValue(const xbase::Value& value);
};

class UserSession {
 public:
  explicit UserSession(xbase::Context&) {}
  static UserSession& current();

  SessionUserRecord user;
  int moduleNumber = 0;  // USER_SYSTEM

  bool loggedIn() const { return user.stage == kLoggedInStage; }
  bool isAdministrator() const { return loggedIn() && user.number == " 0"; }
  // The access level for a module: 0 (highest) to 5; 6 for no access.
  int level(int module) const;
  int level() const { return level(moduleNumber); }
  // USER_RMOD: access to the module with level n or better.
  bool right(int n, int module) const;
  bool right(int n) const { return right(n, moduleNumber); }
  bool mayPrint() const;       // USER_WYDR
  bool mayPrintForms() const;  // USER_EMI
};

// The check number of a password (HASLO): the text cut or blank-padded to
// 11 characters, S = sum of i * (byte at i - 23), times (user number + 1).
// Kept as it is so that stored tables stay readable; it is a weak checksum
// (small, linear, reversible), not a hash.
double passwordCheck(std::string_view password, std::string_view userNumber);

// H_SETGET, USER_SYSTEM, USER_STR, USER_USER, USER_IDENT, USER_NAME,
// USER_LEVEL, USER_RIGHT, USER_RMOD, USER_WYDR, USER_EMI, WEZ_UZYT, WEZ_UZYTN.
void registerSessionUserFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
