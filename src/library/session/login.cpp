/*
 * Runs the login dialogue against the users table and, on success, leaves the user's record locked
 * and the session filled in. Each attempt passes through the same order: identifier, password,
 * active flag, password validity, rights, record lock. The session takes over the new user after
 * the lock is granted, so a refused attempt does not install that user. The lock is kept until
 * releaseUserRecord() is called, which also happens at the start of the next attempt.
 */
#include "library/session/login.h"

#include "library/session/password_change.h"
#include "library/session/password_policy.h"
#include "library/session/session_user.h"
#include "library/session/users_table.h"
#include "platform/codepage/unicode.h"
#include "platform/native/posix_file.h"
#include "platform/native/secret_wipe.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::session {

namespace {

int ask(const std::string& text, const std::vector<std::string>& options = {}) {
  xbase::DialogPort* port = xbase::context().dialogPort();
  // Without a dialog port the answer is 0, which equals no option number, so callers comparing
  // with an option take their other branch.
  return port ? port->alert(text, options) : 0;
}

std::string readLastIdentifier() {
  std::string text;
  if (native::readWholeFile(kLastIdentifierFile, text) != 0) return {};
  // Uses the first line alone, and the whole text when there is no line break. A missing,
  // unreadable or blank file gives an empty proposal.
  const std::string line = text.substr(0, text.find('\n'));
  const auto first = line.find_first_not_of(" \r\t");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \r\t") - first + 1);
}

void writeLastIdentifier(const std::string& identifier) { native::replaceFileAtomically(kLastIdentifierFile, identifier); }

bool wantsAnotherUser(LoginPrompts& prompts) {
  prompts.tone();
  return ask(codepage::pl852("Podałeś błędne dane !;Czy chcesz zalogować się;jako inny użytkownik?"),
             {"Nie", "Tak"}) == 2;
}

// The password is wiped when the match ends.
struct Match {
  Match(SessionUserRecord r, std::string p) : row(std::move(r)), password(std::move(p)) {}
  ~Match() { native::wipeSecret(password); }
  Match(Match&&) = default;
  // Assignment is ruled out, so a match is built once or moved into a new object; its password is
  // never overwritten by another one.
  Match& operator=(Match&&) = delete;

  SessionUserRecord row;
  std::string password;
};

// One attempt's match: the user's row and password when the password fits;
// none otherwise. A user without a password is not asked one.
std::optional<Match> matchUser(table::Table& users, const std::string& identifier, const LoginRequest& request,
                               LoginPrompts& prompts, bool& inactive) {
  const auto recno = findUserRecord(users, identifier);
  std::optional<SessionUserRecord> row;
  if (recno) row = userOfCurrentRow(users);
  std::optional<Match> match;
  // The check is computed from the password together with the user's number, so having no password
  // is recognised by comparing with the check of an empty text for that same number.
  if (row && row->passwordCheck == passwordCheck("", row->number)) {
    match.emplace(*row, std::string());
  } else {
    std::optional<std::string> password = request.password;
    if (!password) password = prompts.askPassword(identifier + codepage::pl852(" podaj hasło"), "_PASSCHECK");
    // Covers the local copy, whether typed or taken from the request. The match holds its own
    // copy, which validOrChanged() still needs.
    const native::SecretWipe wipe(password);
    if (row && password && passwordCheck(*password, row->number) == row->passwordCheck) match.emplace(*row, *password);
  }
  // Told only to whoever knows the password, so the answer reveals nothing.
  if (match && !match->row.active) {
    // Both a wrong password and an inactive user return none; the flag lets logIn() tell them
    // apart and show the right message.
    inactive = true;
    return std::nullopt;
  }
  return match;
}

// A password past its validity must be changed before the work goes on;
// true when it is valid or was changed (the row then holds the new check).
bool validOrChanged(Match& match, LoginPrompts& prompts) {
  // A validity of zero or fewer days turns expiry off.
  if (PasswordPolicyState::current().policy.validityDays <= 0) return true;
  if (passwordStillValid(match.password, match.row.number, today())) return true;
  ask(codepage::pl852("Uwaga !;Hasło straciło ważność. Bez zmiany hasła dalsza praca będzie niemożliwa."));
  UserSession& session = UserSession::current();
  const SessionUserRecord previous = session.user;
  // The user being checked stands in as the session user while changePassword() runs. The new
  // check is copied back to the row, and the previous user is restored because the login is not
  // complete yet.
  session.user = match.row;
  const bool changed = changePassword(prompts);
  match.row.passwordCheck = session.user.passwordCheck;
  session.user = previous;
  return changed;
}

bool lacksRights(const SessionUserRecord& row, int module) {
  // Rights are asked of a separate session object, so the current session keeps its user and
  // module if the test fails.
  UserSession probe(xbase::context());
  probe.user = row;
  probe.moduleNumber = module;
  return !probe.right(5);
}

}  // namespace

std::string intruderMessage() {
  return codepage::pl852("U W A G A !!! - Próba uruchomienia programu przez osobę nieupoważnioną");
}

void releaseUserRecord() {
  UserSession& session = UserSession::current();
  if (!session.loggedIn() || session.user.recno <= 0) return;
  // When the users table is not open in a work area there is nothing to unlock.
  if (table::Table* users = xbase::context().extension<table::WorkAreas>().table(kUsersTable))
    users->unlockRecord(static_cast<std::uint32_t>(session.user.recno));
}

LoginOutcome logIn(const LoginRequest& request, LoginPrompts& prompts) {
  table::Table* users = openUsersTable();
  if (!users) return LoginOutcome::Failed;
  UserSession& session = UserSession::current();
  std::string proposal = readLastIdentifier();
  // Each pass that ends in continue uses up an attempt, whatever the reason: an inactive user, a
  // wrong password, missing rights or a record already locked. The sixth pass returns
  // TooManyAttempts before asking anything.
  for (int attempt = 1;; ++attempt) {
    if (attempt > kLoginAttempts) return LoginOutcome::TooManyAttempts;
    std::optional<std::string> identifier = request.identifier;
    if (!identifier) identifier = prompts.askIdentifier(proposal);
    if (!identifier) return LoginOutcome::Failed;
    // The next question proposes what was entered last instead of the identifier read from the
    // file.
    proposal = *identifier;
    if (*identifier == "ADMIN") loadPasswordPolicy(true);
    releaseUserRecord();

    bool inactive = false;
    std::optional<Match> match = matchUser(*users, *identifier, request, prompts, inactive);
    if (inactive) {
      prompts.tone();
      ask(codepage::pl852("Użytkownik ") + *identifier + codepage::pl852(" nie jest aktywny;logowanie niemożliwe."));
      if (request.identifier) return LoginOutcome::Failed;
      continue;
    }
    if (!match) {
      // With both values given by the caller, another attempt would only repeat the same
      // comparison.
      if (request.identifier && request.password) return LoginOutcome::Failed;
      if (wantsAnotherUser(prompts)) return LoginOutcome::Failed;
      continue;
    }
    if (!validOrChanged(*match, prompts)) return LoginOutcome::Failed;
    const SessionUserRecord& row = match->row;
    if (!request.skipRightsTest && lacksRights(row, request.moduleNumber)) {
      prompts.tone();
      ask(codepage::pl852("Użytkownik nr:") + row.number + ", " + row.name + " (" + row.identifier +
          codepage::pl852(");BRAK UPRAWNIEŃ"));
      continue;
    }
    const auto recno = static_cast<std::uint32_t>(row.recno);
    // The lock doubles as the login mark, so a refusal suggests that another session works as this
    // user. It has to precede the write to the record below.
    if (!users->lockRecord(recno)) {
      if (request.identifier) {
        ask(codepage::pl852("Prawdopodobnie użytkownik już pracuje."));
        return LoginOutcome::Failed;
      }
      ask(codepage::pl852("Błąd podczas logowania. Prawdopodobnie użytkownik już pracuje."));
      continue;
    }
    // setField() works on the current record, so the table is positioned on the user's row first.
    // A table without the NRMOD column skips the write.
    users->goTo(recno);
    const int moduleField = users->layout().find("NRMOD");
    if (moduleField >= 0) {
      users->setField(moduleField, xbase::Value(request.moduleNumber));
      users->commit();
    }
    // The row carries the new password check if validOrChanged() had the password changed.
    session.user = row;
    session.moduleNumber = request.moduleNumber;
    writeLastIdentifier(row.identifier);
    return LoginOutcome::LoggedIn;
  }
}

}  // namespace gm::session
