/*
 * Changes the logged-in user's password in one pass: find the user's row, confirm the old
 * password, ask for a new one until the policy accepts it, have it repeated, then store it.
 * Cancelling any prompt returns false before this function starts storing. The row number takes
 * part in each password check, so it is read once from the row and used throughout. The users
 * table and the session's user record are both brought to the new check value at the end.
 */
#include "library/session/password_change.h"

#include "library/session/password_policy.h"
#include "library/session/session_start.h"
#include "library/session/session_user.h"
#include "library/session/users_table.h"
#include "platform/codepage/unicode.h"
#include "platform/native/secret_wipe.h"
#include "platform/table/table.h"
#include "platform/xbase/functions.h"

namespace gm::session {

namespace {

void say(const std::string& text) {
  // Without a dialog port the message is dropped and the caller's result is the only sign of
  // failure.
  if (xbase::DialogPort* port = xbase::context().dialogPort()) port->alert(text, {});
}

}  // namespace

bool changePassword(LoginPrompts& prompts) {
  SessionUserRecord& user = UserSession::current().user;
  const std::string& id = user.identifier;
  table::Table* users = openUsersTable();
  const auto recno = users ? findUserRecord(*users, id) : std::nullopt;
  if (!recno) {
    say(codepage::pl852("Brak użytkownika ") + id + codepage::pl852(" w zbiorze użytkowników,;nowe hasło nie zostało zapisane !"));
    return false;
  }
  const SessionUserRecord row = userOfCurrentRow(*users);
  // A stored check equal to that of an empty password means none has been set, so there is no old
  // one to ask for.
  if (row.passwordCheck != passwordCheck("", row.number)) {
    std::optional<std::string> old = prompts.askPassword(id + codepage::pl852(" podaj hasło"), "_PASSCHECK");
    // Declared right after the password, the guard is destroyed before it and acts on every return
    // path.
    const native::SecretWipe wipeOld(old);
    if (!old) return false;
    if (passwordCheck(*old, row.number) != row.passwordCheck) {
      say(codepage::pl852("Nie jesteś uprawniony do zmiany hasła."));
      return false;
    }
  }
  std::optional<std::string> fresh;
  // The guard precedes the loop so that a cancel inside it is covered too.
  const native::SecretWipe wipeFresh(fresh);
  do {
    fresh = prompts.askPassword(id + codepage::pl852(" podaj NOWE hasło"), "_PASSNEW");
    if (!fresh) return false;
  } while (!checkNewPassword(*fresh, row.number, today()));
  std::optional<std::string> again = prompts.askPassword(id + codepage::pl852(" podaj NOWE hasło w celu weryfikacji"), "_PASSVER");
  const native::SecretWipe wipeAgain(again);
  if (!again) return false;
  if (*again != *fresh) {
    say(id + codepage::pl852(" podałeś różne hasła,;nowe hasło nie zostało zapisane."));
    return false;
  }
  users->goTo(*recno);
  // The lock is taken only after the prompts, so the row is not held while the user types.
  if (!users->lockRecord(*recno)) return false;
  // Done before HASLO is written: if it fails, the old password stays in force.
  if (!recordPassword(*fresh, row.number, today())) {
    say(codepage::pl852("Nie mozna otworzyć tabeli haseł."));
    return false;
  }
  const double check = passwordCheck(*fresh, row.number);
  // setField works on the current row, so the position is set again after the calls in between.
  users->goTo(*recno);
  users->setField(users->layout().find("HASLO"), xbase::Value::number(check, 9, 0));
  users->commit();
  // Keeps the session's copy equal to the table.
  user.passwordCheck = check;
  say(id + codepage::pl852(" masz nowe hasło;;NIE ZAPOMNIJ !"));
  return true;
}

void registerPasswordChangeFunctions(xbase::FunctionTable& table) {
  table.add("USTHASLO", [](xbase::Args&) {
    LoginPrompts* prompts = SessionRun::current().prompts;
    // The order matters: without prompts or a logged-in user the result is false and
    // changePassword, which relies on both, is not entered.
    return xbase::Value(prompts && UserSession::current().loggedIn() && changePassword(*prompts));
  }, xbase::Reach::Program);
}

}  // namespace gm::session
