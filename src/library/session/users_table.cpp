/*
 * Finds users by walking the table record by record, and turns the row it stops on into a session
 * record. The table is opened once and then shared with whoever else uses its work area, so the
 * code takes care over the selected area and the record position. Columns are looked up by name on
 * every read, and a missing one gives a default.
 */
#include "library/session/users_table.h"

#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file_names.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::session {

namespace {

using catalogue::trimmed;

std::string textField(table::Table& t, const char* name) {
  const int index = t.layout().find(name);
  return index < 0 ? std::string() : std::string(t.field(index).strOr(""));
}

// Visits the undeleted rows in record order until `stop` answers true;
// the row found stays current, otherwise the record before the search.
template <typename Stop>
std::optional<std::uint32_t> scanUsers(table::Table& users, Stop stop) {
  const std::uint32_t before = users.recno();
  const std::uint32_t count = users.recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    users.goTo(recno);
    // Stops without moving back, so the caller can read the matching row at once.
    if (!users.deleted() && stop(users)) return recno;
  }
  users.goTo(before);
  return std::nullopt;
}

}  // namespace

bool holdsUsersTable(const std::string& installDirectory) {
  return native::fileExists(installDirectory + kUsersTableFile);
}

table::Table* openUsersTable() {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // A table that is already open is returned as it stands, on whatever record it is.
  if (table::Table* open = areas.table(kUsersTable)) return open;
  const int current = areas.current();
  const bool opened = catalogue::openTable(kUsersTable, "O");
  // Opening may change the selected area, so the caller's own is selected again, even when the
  // open failed.
  areas.select(current);
  return opened ? areas.table(kUsersTable) : nullptr;
}

SessionUserRecord userOfCurrentRow(table::Table& users) {
  SessionUserRecord r;
  r.number = textField(users, "NR_UZYTK");
  r.identifier = trimmed(textField(users, "IDENT"));
  r.name = trimmed(textField(users, "NAZWISKO"));
  const int check = users.layout().find("HASLO");
  r.passwordCheck = check < 0 ? 0 : users.field(check).numOr(0);
  r.levels = textField(users, "UPR");
  r.directory = textField(users, "KATALOG");
  r.stage = kLoggedInStage;
  r.recno = users.recno();
  r.printRights = textField(users, "WYDRUK");
  const int active = users.layout().find("AKTYWNY");
  // Without the column the user counts as inactive.
  r.active = active >= 0 && users.field(active).logicalOr(false);
  return r;
}

std::optional<std::uint32_t> findUserRecord(table::Table& users, std::string_view identifier) {
  const std::string wanted = trimmed(identifier);
  // A blank identifier would otherwise match the first row whose IDENT is blank.
  if (wanted.empty()) return std::nullopt;
  // On a match the table stays on that row; otherwise it is back on its earlier record.
  return scanUsers(users, [&](table::Table& t) { return trimmed(textField(t, "IDENT")) == wanted; });
}

std::string userNumberText(std::string_view number) {
  std::string text = trimmed(number);
  // "7" becomes " 7"; "12" and longer texts are only trimmed; an empty number gives two blanks.
  return text.size() >= 2 ? text : std::string(2 - text.size(), ' ') + text;
}

std::optional<SessionUserRecord> findActiveUser(std::string_view number) {
  table::Table* users = openUsersTable();
  if (!users) return std::nullopt;
  const std::string wanted = userNumberText(number);
  const std::uint32_t before = users->recno();
  std::optional<SessionUserRecord> found;
  if (scanUsers(*users, [&](table::Table& t) {
        // NR_UZYTK is compared untrimmed, which is why the wanted number is padded first.
        return textField(t, "NR_UZYTK") == wanted && t.field(t.layout().find("AKTYWNY")).logicalOr(false);
      }))
    found = userOfCurrentRow(*users);
  // The scan goes back by itself only when nothing matched, so a hit needs this step, after the
  // row has been read.
  users->goTo(before);
  return found;
}

}  // namespace gm::session
