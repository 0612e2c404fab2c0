/*
 * Keeps the conversations and the contact history of a customer as two registers that share their
 * columns, form and writing, and differ in table, titles and memo wording. The engine calls the
 * hooks set in registerNotes(): values are prepared, edited on the row and then written to the
 * table found by the register's suffix. The person's name is tied to the customer's contact
 * persons, from which it can be picked and to which an unknown one can be added during editing.
 */
#include "warehouse/admin/customer_notes.h"

#include <cstdio>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/lookup_keys.h"
#include "platform/codepage/pl852.h"
#include "platform/console/console.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/contact_persons.h"
#include "warehouse/admin/customer_sub_register.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using cards::textValue;
using xbase::Value;

constexpr int kConversationsTable = 34, kHistoryTable = 35;
// The width a picked or added name is padded to, equal to the printed column; the list and the
// form show 15 characters of it.
constexpr std::size_t kPersonWidth = 30;

// The columns of both lists, from the heading's first column.
std::vector<SubColumn> noteColumns() {
  return {{"DATA", 0, 8},      {"SKROT", 9, 40},   {"NAZWISKO", 50, 15, true},
          {"SYMB", 66, 3},     {"NR_UZYTK", 70, 2}, {"ZMIENIL", 73, 2}};
}

std::vector<ReportColumn> noteReport(const char* summaryHeading) {
  return {{"Data", {"DATA", 0, 8}},     {summaryHeading, {"SKROT", 0, 40}}, {"Osoba", {"NAZWISKO", 0, 30, true}},
          {"Symbol", {"SYMB", 0, 3}},   {"Pr", {"NR_UZYTK", 0, 2}},         {"Zm", {"ZMIENIL", 0, 2}}};
}

const SubRegister kConversations{
    .starter = "STDEWIRO",
    .table = kConversationsTable,
    .suffix = "RO",
    .title = "EWIDENCJA ROZMÓW Z KLIENTEM",
    .heading = "Data     Skrócona treść rozmowy                   Osoba           Sym Pr Zm",
    .columns = noteColumns(),
    .memoKey = "Treść rozmowy",
    .printName = "WYDRUKI Z EWIDENCJI ROZMÓW Z KLIENTEM",
    .reportTitle = "ROZMOWY Z KLIENTEM: ",
    .report = noteReport("Skrócona treść rozmowy"),
};

const SubRegister kHistory{
    .starter = "STDEWIHI",
    .table = kHistoryTable,
    .suffix = "HI",
    .title = "EWIDENCJA KONTAKTÓW Z KLIENTEM: ",
    .titleWithSymbol = true,
    .heading = "Data     Skrócona treść kontaktu                  Osoba           Sym Pr Zm",
    .columns = noteColumns(),
    .memoKey = "Treść kontaktu",
    .printName = "WYDRUKI Z EWIDENCJI KONTAKTÓW Z KLIENTEM",
    .reportTitle = "HISTORIA KONTAKTÓW Z KLIENTEM: ",
    .report = noteReport("Skrócona treść kontaktu"),
};

// The columns repeat those of noteColumns(), so that each field is edited exactly where it is
// painted. The two user numbers are shown but not offered for editing.
constexpr EditedField kEdited[] = {{"DATA", 0}, {"SKROT", 9}, {"NAZWISKO", 50, "@!S15"}, {"SYMB", 66}};

// A person the customer's contact persons lack: asked to be added, the
// name then as the person's form left it. Always accepted.
bool personAccepted() {
  // An empty name passes without a question. The form's "@!" picture gives the name in upper case,
  // as isContactPerson() expects it.
  const std::string name = trimmed(textValue("R_NAZWISKO"));
  if (name.empty() || isContactPerson(shownCustomer(), name)) return true;
  // Answer 1 is "TAK"; any other keeps the unknown name as typed. The name coming back from the
  // dialog is raised to upper case and padded before it replaces the typed one.
  if (catalogue::ask(polish("Nieznane nazwisko;Czy dopisać nową osobę do kontaktu?"), {"TAK", "NIE"}) == 1)
    cards::setValue("R_NAZWISKO", Value(catalogue::padded(codepage::upper(addContactPerson(name)), kPersonWidth)));
  return true;
}

// Offers no default value. When a list is asked for, it starts at the typed name, and Esc leaves
// the field as it was.
void lookUpPerson(screen::FormField& field, bool asDefault) {
  if (asDefault) return;
  if (const std::optional<std::string> name = pickContactPerson(shownCustomer(), trimmed(textValue("R_NAZWISKO"))))
    field.get->setValue(Value(catalogue::padded(*name, kPersonWidth)));
}

void form(int row, bool) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The person's field lists the persons itself: the register's lookup
  // keys stay off while the row is edited.
  const screen::LookupKeysOff ownLookups(console->keyboard());
  // The check and the list are attached to NAZWISKO alone; the other fields are left as
  // readEdited() sets them up.
  readEdited(row, kEdited, [](screen::FormField& field, const EditedField& f) {
    if (std::string_view(f.field) != "NAZWISKO") return;
    field.get->setValid([](console::Get&) { return personAccepted(); });
    field.valueRoutine = lookUpPerson;
  });
}

// Five past nine gives "0905": both parts are padded to two digits and carry no separator.
std::string hoursAndMinutes() {
  const xbase::LocalNow now = xbase::localNow();
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", now.hour, now.minute);
  return text;
}

// The customer's BRANZA is copied at each writing, so editing an old note also renews it from the
// current customer record. The time is set once, when a conversation is added, and later edits
// leave it alone.
void write(const SubRegister& r, bool adding) {
  table::Table& t = *cards::tableOfAlias(r.suffix);
  writeEdited(t, kEdited, adding);
  if (table::Table* customers = cards::tableOfAlias("KL"))
    setWhenPresent(t, "BRANZA", Value(cards::paddedTo(t, "BRANZA", cards::fieldText(*customers, "BRANZA"))));
  if (adding && r.table == kConversationsTable) setWhenPresent(t, "CZAS", Value(hoursAndMinutes()));
}

// The hooks keep a reference to the description, so it must outlive the registration, as the two
// at namespace scope do.
void registerNotes(xbase::FunctionTable& table, const SubRegister& r) {
  DictionaryHooks hooks;
  hooks.prepare = [&r](bool adding) { prepareEdited(*cards::tableOfAlias(r.suffix), kEdited, adding); };
  hooks.form = form;
  hooks.write = [&r](bool adding) { write(r, adding); };
  registerSubRegister(table, r, std::move(hooks));
}

}  // namespace

void registerCustomerNoteFunctions(xbase::FunctionTable& table) {
  registerNotes(table, kConversations);
  registerNotes(table, kHistory);
  registerNoteMemoFunction(table);
}

}  // namespace gm::admin
