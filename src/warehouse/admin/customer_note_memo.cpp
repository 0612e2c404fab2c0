// TRESCROZMOWY: the memo of a conversation, contact or project.
#include "warehouse/admin/customer_sub_register.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_memo.h"
#include "library/screen/register_run.h"
#include "library/session/session_user.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/date.h"
#include "warehouse/cards/card_tables.h"

namespace gm::admin {
namespace {

using catalogue::trimmed;
using xbase::Value;

// The memos of the registers that have one, and their titles.
struct NoteMemo {
  // Serves as the register's suffix, as the alias of its open table and as the name passed to the
  // memo editor.
  const char* suffix;
  const char* title;
};
constexpr NoteMemo kMemos[] = {
    {"RO", "Tresc rozmowy z dnia "}, {"HI", "Opis kontaktu z dnia "}, {"PROJ", "Opis projektu z dnia "}};

// Selects the table's area first, because the lock applies to the current record of the current
// area. If the lock is not had, the memo's change stands without the user's number.
void stampChangedBy(table::Table& t) {
  const table::AreaSelection in(cards::workAreas(), t.area());
  if (!catalogue::lockCurrentRecord(true, true, true)) return;
  t.setField(t.layout().find("ZMIENIL"), Value(session::UserSession::current().user.number));
  t.flush();
  t.unlockRecord(t.recno());
  t.commit();
}

// Does nothing for a suffix not in kMemos or a table that is not open.
void editNoteMemo(std::string_view suffix) {
  console::Console* console = console::currentConsole();
  const NoteMemo* memo = nullptr;
  for (const NoteMemo& m : kMemos)
    if (suffix == m.suffix) memo = &m;
  table::Table* t = memo == nullptr ? nullptr : cards::tableOfAlias(memo->suffix);
  if (console == nullptr || t == nullptr) return;
  // With no notes for the customer, the table may stand at its end or on another customer's
  // record; this test keeps that record's memo from being opened.
  if (t->eof() || trimmed(cards::fieldText(*t, "KLIENT")) != shownCustomer()) {
    catalogue::ask("Nie wprowadzony rekord!", {});
    return;
  }
  const Value day = t->field(t->layout().find("DATA"));
  // A record without a date leaves the title ending after "z dnia ".
  const std::string date = day.isDate() ? xbase::formatDate(day.date(), xbase::context().settings.dateFormat) : "";
  // The user's number is stamped only when the editor reports true, while the list is refreshed
  // either way.
  if (customers::editRecordMemo(*console, memo->suffix, "TRESC", memo->title + date)) stampChangedBy(*t);
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

void registerNoteMemoFunction(xbase::FunctionTable& table) {
  table.add("TRESCROZMOWY", [](xbase::Args& a) {
    editNoteMemo(std::string(a[0].strOr("")));
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::admin
