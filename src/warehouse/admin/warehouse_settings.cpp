/*
 * Carries out two actions on the warehouse table: choosing the users of the highlighted warehouse
 * and moving the default mark to another one. Each reads the records first, lets the user choose
 * and only then locks and writes through writeLocked, so neither holds its own record lock while
 * the choice is open. Dialogs may change the selected work area, so each action selects JORG again
 * before it goes on. Cancelling writes nothing.
 */
#include "warehouse/admin/warehouse_settings.h"

#include <algorithm>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/light_bar_menu.h"
#include "library/screen/multiple_choice.h"
#include "library/session/session_user.h"
#include "library/session/users_table.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/warehouse_register.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_tables.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using xbase::Value;

table::Table* warehouses() { return cards::tableOfAlias("JORG"); }

// Sets a field of the record under its lock; false when the lock was not had.
bool writeLocked(table::Table& t, std::uint32_t recno, std::string_view field, const Value& value, bool ask) {
  // The lock call names no table and works on the selected area's current record, so the area and
  // the record are set first. The table stays on recno afterwards, and a caller that needs its old
  // place must go back itself.
  const table::AreaSelection in(cards::workAreas(), t.area());
  t.goTo(recno);
  if (!catalogue::lockCurrentRecord(ask, false, true)) return false;
  t.setField(t.layout().find(field), value);
  // Committed before the lock is released, so that the next holder of the lock reads the new
  // value.
  t.commit();
  t.unlockRecord(recno);
  return true;
}

std::vector<screen::ChoiceEntry> userEntries() {
  std::vector<screen::ChoiceEntry> entries;
  table::Table* users = session::openUsersTable();
  // Without the users table the list is empty.
  if (users == nullptr) return entries;
  const cards::KeptPosition kept(*users);
  for (users->first(); users->valid(); users->next()) {
    if (users->deleted()) continue;
    const session::SessionUserRecord user = session::userOfCurrentRow(*users);
    // The user sees and sorts by the text, while the number is the value that goes into UZYT.
    entries.push_back({user.identifier + " " + user.name, Value(user.number)});
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
  return entries;
}

// UPRAWMG.
void editWarehouseUsers() {
  console::Console* console = console::currentConsole();
  table::Table* t = warehouses();
  if (console == nullptr || t == nullptr || t->eof()) return;
  // Tested here and not only in the menu, because UPRAWMG can also be called directly as a
  // function.
  if (!mayEditWarehouseUsers()) {
    cards::refuseWith("Próba wejścia do funkcji przez osobę nieupoważnioną!!!");
    return;
  }
  const std::uint32_t recno = t->recno();
  const std::string before = cards::fieldText(*t, "UZYT");
  // The dialog changes this copy, and the old text is kept to tell whether anything was altered.
  std::string selection = before;
  screen::DialogOptions options;
  options.row = 5;
  options.col = 20;
  const std::string title = "            Uprawnieni do magazynu: " + shownCode(*t);
  const int chosen = screen::multipleChoice(*console, title, userEntries(), selection, "", options);
  cards::workAreas().select(t->area());
  // A cancelled or unchanged choice ends here, without taking a lock.
  if (chosen == 0 || selection == before) return;
  writeLocked(*t, recno, "UZYT", Value(cards::paddedTo(*t, "UZYT", selection)), true);
}

// The register's row of the record painted again (when it is on the page).
void repaint(std::uint32_t recno) {
  // The routine is looked up by name, so without a registered WYSW_STR, or with record 0, nothing
  // is painted.
  if (recno != 0 && xbase::functions().find("WYSW_STR") != nullptr)
    xbase::functions().call("WYSW_STR", xbase::ValueList{Value(static_cast<double>(recno))});
}

// MAGDOM.
void chooseDefaultWarehouse() {
  console::Console* console = console::currentConsole();
  table::Table* t = warehouses();
  if (console == nullptr || t == nullptr) return;
  // 0 stands for a table at its end; unlike the user list, this choice does not need a highlighted
  // record.
  const std::uint32_t current = t->eof() ? 0 : t->recno();
  std::vector<std::uint32_t> records, marked;
  xbase::ValueList items;
  {
    const cards::KeptPosition kept(*t);
    for (t->first(); t->valid(); t->next()) {
      const bool isDefault = t->field(t->layout().find("DOMYSLNY")).logicalOr(false);
      // Gathers every marked record, so the choice also works when more than one carries the mark.
      if (isDefault) marked.push_back(t->recno());
      items.emplace_back(shownCode(*t) + " " + cards::fieldText(*t, "NAZWA") +
                         (isDefault ? " *" : ""));
      // Grows in step with items, so menu entry n belongs to records[n - 1].
      records.push_back(t->recno());
    }
  }
  int chosen = 0;
  {
    const console::ScreenRegionGuard saved(console->screen(), console::Rect{0, 0, 24, console::Screen::kCols - 1});
    chosen = screen::verticalMenu(*console, 4, 11, Value::makeArray(std::move(items)), 1, "");
  }
  cards::workAreas().select(t->area());
  if (chosen > 0) {
    // Every other default is cleared first; the chosen one is marked only
    // when none is left, so that there is never more than one.
    const std::uint32_t wanted = records[static_cast<std::size_t>(chosen - 1)];
    bool cleared = true;
    for (const std::uint32_t recno : marked) {
      // With records 2 and 5 marked and 5 wanted, 2 is cleared and 5 is left alone. The write
      // stands before && so that the remaining records are still tried after one has failed.
      if (recno != wanted) cleared = writeLocked(*t, recno, "DOMYSLNY", Value(false), true) && cleared;
      repaint(recno);
    }
    if (cleared && writeLocked(*t, wanted, "DOMYSLNY", Value(true), true)) repaint(wanted);
    else catalogue::ask(polish("Nie zmieniono magazynu domyślnego - rekord zablokowany"), {});
  }
  // The writes moved the table. A table that was at its end goes one past the last record, which
  // is its end again.
  t->goTo(current != 0 ? current : t->recordCount() + 1);
  repaint(current);
}

}  // namespace

bool mayEditWarehouseUsers() {
  const session::UserSession& session = session::UserSession::current();
  return session.isAdministrator() || session.right(0);
}

void warehouseSpecialFunctions() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const std::vector<screen::DialogItem> items{{polish("Uprawnieni do magazynu"), true, 1},
                                              {polish("Magazyn domyślny"), true, 2}};
  switch (screen::listDialog(*console, "", items, 1, {})) {
    case 1: editWarehouseUsers(); break;
    case 2: chooseDefaultWarehouse(); break;
    default: break;
  }
}

void registerWarehouseSettingFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // Both functions return an empty value, so a calling program does not learn whether anything was
  // changed.
  table.add("UPRAWMG", [](Args&) {
    editWarehouseUsers();
    return Value();
  }, Reach::Program);
  table.add("MAGDOM", [](Args&) {
    chooseDefaultWarehouse();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
