/*
 * Finds the logged-in users by trying to lock each undeleted record of the users table and listing
 * those whose lock is refused.
 */
#include "library/session/logged_in_users.h"

#include "library/session/users_table.h"
#include "platform/table/table.h"

namespace gm::session {

std::vector<LoggedInUser> loggedInUsers() {
  std::vector<LoggedInUser> users;
  table::Table* table = openUsersTable();
  if (!table) return users;
  const UserSession& session = UserSession::current();
  // Records are numbered from 1, so 0 matches none when nobody is logged in here.
  const std::uint32_t own = session.loggedIn() ? static_cast<std::uint32_t>(session.user.recno) : 0;
  const std::uint32_t before = table->recno();
  const int moduleField = table->layout().find("NRMOD");
  std::vector<LoggedInUser> others;
  const std::uint32_t count = table->recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    table->goTo(recno);
    if (table->deleted()) continue;
    const bool mine = recno == own;
    if (!mine) {
      // The session's own record must skip this probe: the unlock that follows a granted lock
      // would remove its login mark.
      if (table->lockRecord(recno)) {
        table->unlockRecord(recno);
        continue;
      }
    }
    const SessionUserRecord row = userOfCurrentRow(*table);
    LoggedInUser user{row.number, row.identifier, row.name,
                      moduleField < 0 ? 0 : static_cast<int>(table->field(moduleField).numOr(0))};
    (mine ? users : others).push_back(std::move(user));
  }
  // Puts the table back on the record it stood on before the scan.
  table->goTo(before);
  users.insert(users.end(), others.begin(), others.end());
  return users;
}

}  // namespace gm::session
