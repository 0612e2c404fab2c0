/*
 * Keeps the contact persons of a customer, as a register, a pick list and a dialog for adding one.
 * The register works on one customer at a time, held in R_KLIENT: its scope, the search, the
 * writing and the PgDn/PgUp steps use that variable, so another customer is shown by changing it
 * and seeking again. A person travels between record and dialog through R_ buffers named after the
 * fields, which are declared before prepareWith fills them. Names are stored and sought in
 * capitals, with the customer's code in front of the name in the key.
 */
#include "warehouse/admin/contact_persons.h"

#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/dialog_form.h"
#include "library/screen/lookup_keys.h"
#include "library/screen/lookup_list.h"
#include "library/screen/frame.h"
#include "library/screen/register_group.h"
#include "library/screen/register_protocol.h"
#include "library/screen/register_run.h"
#include "library/session/trace_memory.h"
#include "platform/codepage/pl852.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "warehouse/admin/customer_sub_register.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/admin/sub_register_reports.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using cards::textValue;
using xbase::Value;
namespace entry = screen::entry;

constexpr int kCustomersTable = 33;
constexpr int kPersonsTable = 17;
constexpr int kRememberedCustomer = 3;
constexpr const char* kSuffix = "KLOS";
constexpr const char* kCustomerBuffer = "R_KLIENT";

struct PersonField {
  const char* field;
  const char* prompt;  // of the dialog
  const char* picture;
};

constexpr PersonField kFields[] = {{"NAZWISKO", "     Osoba: ", "@!"}, {"STANOW", "Stanowisko: ", ""},
                                   {"TELEFON", "  Telefony: ", ""},   {"TELEX", "    E-mail: ", "@S50"},
                                   {"UWAGI", "     Uwagi: ", ""},     {"TEMAT", "     Temat: ", ""}};

// The columns of PODKLOS: the field, its heading and the width shown; the
// row with a blank either side fills a window of the screen's width.
struct ListedColumn {
  const char* field;
  const char* heading;
  int width;
};
// The widths add up to 71; with the blank that listedPerson puts after each column a row takes 76.
constexpr ListedColumn kListed[] = {
    {"NAZWISKO", "Nazwisko", 22}, {"STANOW", "Stanowisko", 11}, {"TELEFON", "Telefony", 14},
    {"TELEX", "E-mail", 14},      {"UWAGI", "Uwagi", 10}};

// The print of the shown customer's persons: two lines a person.
const SubRegister kPersonsPrint{
    .starter = "STDEWIKLOS",
    .table = kPersonsTable,
    .suffix = kSuffix,
    .title = "",
    .heading = "",
    .printName = "WYDRUKI Z EWIDENCJI OSÓB DO KONTAKTU",
    .reportTitle = "OSOBY DO KONTAKTU Z KLIENTEM: ",
    .report = {{"Nazwisko", {"NAZWISKO", 0, 30, true}}, {"Stanowisko", {"STANOW", 0, 15}}, {"Telefony", {"TELEFON", 0, 40}}},
    .reportSecondLine = {{"E-mail", {"TELEX", 0, 50}},
                         {" Uwagi", {"UWAGI", 0, 31, false, [](table::Table& t) { return " " + cards::fieldText(t, "UWAGI"); }}},
                         {"Temat", {"TEMAT", 0, 15}}},
    .ownPreview = false,
};

std::string buffer(const PersonField& f) { return std::string("R_") + f.field; }

// Needs the persons' table open under this alias, since the pointer is used untested; the
// functions that open the table for themselves do not go through here.
table::Table& persons() { return *cards::tableOfAlias("KLOS"); }

// Draws five lines, the divider and four of text; linesPerRecord in runPersons has to give the
// same number.
void paint(int row) {
  table::Table& t = persons();
  const std::string name = codepage::upper(cards::fieldText(t, "NAZWISKO"));
  // The divider is a line of the frame's kind (the first lies on the
  // frame's top line).
  writeAt(row, 1, std::string(78, '\xC4'));
  writeAt(row + 1, 2, "Osoba: " + name + "   Stanowisko: " + cards::fieldText(t, "STANOW"));
  writeAt(row + 2, 2, "Telefony: " + cards::fieldText(t, "TELEFON"));
  // After its label the e-mail starts at column 12, so 33 characters end at column 44, short of
  // the label at 46.
  writeAt(row + 3, 2, "  E-mail: " + cards::fieldText(t, "TELEX").substr(0, 33));
  writeAt(row + 3, 46, "Temat: " + cards::fieldText(t, "TEMAT"));
  writeAt(row + 4, 2, "   Uwagi: " + cards::fieldText(t, "UWAGI"));
}

// Each buffer is padded to its field's width, which sets how much can be typed. A new person
// starts blank but for the name: empty from the register, the name already typed from
// addContactPerson.
void prepareWith(table::Table& t, bool adding, const std::string& name) {
  for (const PersonField& f : kFields)
    cards::setValue(buffer(f), Value(cards::paddedTo(t, f.field, adding ? std::string() : cards::fieldText(t, f.field))));
  if (adding) cards::setValue("R_NAZWISKO", Value(cards::paddedTo(t, "NAZWISKO", name)));
}

// The dialog of a person over the buffers; false after Esc.
bool personDialog() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  // fields points at the objects that owned keeps; these stay in place when the vector grows, and
  // both live until the dialog ends.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  std::vector<screen::FormField*> fields;
  for (const PersonField& f : kFields) {
    // The row is the number of fields made so far, read before this one is added: 0 for NAZWISKO,
    // 5 for TEMAT.
    owned.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(static_cast<int>(owned.size()), 0, cards::bufferBinding(buffer(f)), buffer(f), f.picture)));
    owned.back()->prompt = f.prompt;
    fields.push_back(owned.back().get());
  }
  return screen::formDialog(*console, "", fields, {}) != 0;
}

void writeInto(table::Table& t, const std::string& customer) {
  t.setField(t.layout().find("KLIENT"), Value(cards::paddedTo(t, "KLIENT", customer)));
  for (const PersonField& f : kFields) {
    const std::string typed = textValue(buffer(f));
    // The name goes in as capitals because searchPerson, pickContactPerson and isContactPerson
    // seek it in capitals; stored otherwise it would not be found.
    t.setField(t.layout().find(f.field),
               Value(cards::paddedTo(t, f.field, std::string(f.field) == "NAZWISKO" ? codepage::upper(typed) : typed)));
  }
}

// "Szukaj": the shown customer's person whose name begins with the one
// typed, or the next after it; the lookup key lists the customer's persons.
// The record stays when the customer has no such person.
void searchPerson() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  table::Table& t = persons();
  const std::string customer = textValue(kCustomerBuffer);
  const std::size_t width = static_cast<std::size_t>(fieldWidth(t, "NAZWISKO"));
  Value name(std::string(width, ' '));
  const screen::LookupKeysOff ownLookups(console->keyboard());
  screen::DialogForm form;
  form.text(name, 0, "Osoba: ", "@!").valueRoutine = [&customer, width](screen::FormField& f, bool asDefault) {
    if (asDefault) return;
    if (const std::optional<std::string> chosen = pickContactPerson(trimmed(customer), trimmed(f.get->value().strOr(""))))
      f.get->setValue(Value(catalogue::padded(*chosen, width)));
  };
  if (!form.read(*console, "", polish("Podaj warunki wyszukiwania:"))) return;
  const std::uint32_t before = t.recno();
  t.setOrder(1);
  // The customer is padded to its full width and the name is left short, so the key is a
  // beginning: KOW stops at KOWALSKI, or at the next name after KOW if none begins so. An empty
  // name gives the customer's first person.
  t.seek(Value(cards::paddedTo(t, "KLIENT", customer) + codepage::upper(trimmed(name.strOr("")))), true, false);
  // A soft seek can run past the customer's last person into another customer's or off the table;
  // the register is then put back on its record.
  if (!t.valid() || cards::fieldText(t, "KLIENT") != customer) t.goTo(before);
}

void declareBuffers() {
  for (const PersonField& f : kFields) xbase::context().memvars.declarePrivate(buffer(f));
}

std::string titleOf(const std::string& customer) {
  return polish("KLIENT ") + trimmed(customer) + polish(" - OSOBY DO KONTAKTU");
}

// PgDn / PgUp: the persons of the next or previous customer.
void stepCustomer(bool forward) {
  const std::optional<std::string> next = steppedCustomer(forward);
  console::Console* console = console::currentConsole();
  if (!next || console == nullptr) return;
  // The buffer comes first, as the register's scope and condition refer to it; the seek and home
  // then work on the new customer.
  cards::setValue(kCustomerBuffer, Value(*next));
  persons().seek(Value(*next), true, false);
  screen::drawHeader(*console, titleOf(*next), "");
  if (screen::RegisterRun* run = screen::currentRegister()) run->home();
}

Value stepBlock(bool forward) {
  // forward is captured by value, since the block is kept for the hot key after this function has
  // returned.
  return Value(xbase::nativeBlock([forward](std::span<Value>) {
    stepCustomer(forward);
    return Value();
  }));
}

void runPersons(const SubRegisterStart& start) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse customers(kCustomersTable, ""), records(kPersonsTable, "");
  if (console == nullptr || !customers || !records) return;
  const xbase::Routine routine("STDEWIKLOS");
  const std::string customer = startingCustomer(*customers, customers.openedHere());
  xbase::context().memvars.declarePrivate(kCustomerBuffer, Value(customer));
  declareBuffers();
  declareSubRegisterPrint(kPersonsPrint, start);
  cards::workAreas().select(records->area());
  records->setOrder(1);
  records->seek(Value(customer), false, false);
  DictionaryScreen screen;
  screen.suffix = kSuffix;
  screen.title = titleOf(customer);
  screen.page = console::Rect{3, 1, 22, 78};
  // The variable's name, not its value: the register follows R_KLIENT when stepCustomer changes
  // it. The condition below names the same variable.
  screen.scopeKey = Value(kCustomerBuffer);
  screen.condition = std::string("FIELD->KLIENT==") + kCustomerBuffer;
  screen.linesPerRecord = 5;
  screen.reuseDeleted = false;
  screen.windowable = true;
  // The keys are added inside the run, so that they belong to the group in force, be it the one
  // already running or the one made by runAsOwnGroup.
  const auto run = [&] {
    addHotKey(console::key::PgDn, stepBlock(true), "");
    addHotKey(console::key::PgUp, stepBlock(false), "");
    runDictionaryRegister(*console, screen);
  };
  if (screen::registerGroup().running()) run();
  else screen::runAsOwnGroup(console::key::altF(8), run);
  // Read from the buffer and not from customer, as PgDn and PgUp may have moved on to another one.
  session::TraceMemory::current().set(kRememberedCustomer, Value(textValue(kCustomerBuffer)));
}

// A person's row of the list.
std::string listedPerson(table::Table& t) {
  std::string row;
  // padded fills a short text and substr cuts a long one, so each column has its exact width and
  // the rows line up.
  for (const ListedColumn& c : kListed)
    row += catalogue::padded(cards::fieldText(t, c.field), static_cast<std::size_t>(c.width)).substr(0, static_cast<std::size_t>(c.width)) + " ";
  return row;
}

}  // namespace

// Also false when the table cannot be opened, so false does not prove that the person is missing.
bool isContactPerson(const std::string& customer, const std::string& name) {
  catalogue::TableUse records(kPersonsTable, "");
  if (!records) return false;
  const cards::KeptPosition kept(*records);
  records->setOrder(1);
  // Both parts are padded to full width, so only the whole name matches: KOWAL is not taken for
  // KOWALSKI.
  const std::string key = cards::paddedTo(*records, "KLIENT", customer) + cards::paddedTo(*records, "NAZWISKO", codepage::upper(name));
  return records->seek(Value(key), false, false);
}

std::optional<std::string> pickContactPerson(const std::string& customer, const std::string& name) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse records(kPersonsTable, "");
  if (console == nullptr || !records) return std::nullopt;
  const cards::KeptPosition kept(*records);
  table::Table& t = *records;
  screen::LookupOptions options;
  options.order = 1;
  options.key = cards::paddedTo(t, "KLIENT", customer);
  // Over the rows, which stand a blank in from the window's edge.
  options.heading = " ";
  for (const ListedColumn& c : kListed) options.heading += catalogue::padded(polish(c.heading), static_cast<std::size_t>(c.width) + 1);
  options.rowBlock = Value(xbase::nativeBlock([&t](std::span<Value>) { return Value(listedPerson(t)); }));
  t.setOrder(1);
  // From the person of the name, or the customer's first.
  t.seek(Value(options.key + codepage::upper(name)), true, false);
  const int found = screen::lookupList(*console, t, options);
  if (found != 1 && found != 2) return std::nullopt;
  return trimmed(cards::fieldText(t, "NAZWISKO"));
}

std::string addContactPerson(const std::string& name) {
  catalogue::TableUse customers(kCustomersTable, ""), records(kPersonsTable, "");
  // The customer is the one the customers' table stands on. Without one there is nobody to add the
  // person to, and the name comes back as given, as it does on Esc or a failed append.
  if (!customers || !records || customers->eof()) return name;
  const std::string customer = cards::fieldText(*customers, "KLIENT");
  // The routine comes before the buffers, which are private to it: a register or form that is open
  // keeps its own R_ values.
  const xbase::Routine routine("NOWYKLOS");
  declareBuffers();
  prepareWith(*records, true, name);
  if (!personDialog()) return name;
  const table::AreaSelection in(cards::workAreas(), records->area());
  if (!catalogue::appendLockedRecord(true, true)) return name;
  writeInto(*records, customer);
  records->unlockRecord(records->recno());
  records->commit();
  return textValue("R_NAZWISKO");
}

void registerContactPersonFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  DictionaryHooks hooks;
  hooks.paint = paint;
  hooks.prepare = [](bool adding) { prepareWith(persons(), adding, ""); };
  hooks.form = [](int, bool) { personDialog(); };
  hooks.write = [](bool) { writeInto(persons(), textValue(kCustomerBuffer)); };
  hooks.search = searchPerson;
  hooks.menuState = [] { hideRegisterEntries({entry::Group, entry::Special}); };
  registerDictionaryHooks(table, kSuffix, std::move(hooks));
  registerSubRegisterReport(table, kPersonsPrint);
  table.add("STDEWIKLOS", [](Args& a) {
    runPersons(SubRegisterStart::of(a));
    return Value(true);
  }, xbase::Reach::Program);
  table.add("PODKLOS", [](Args& a) {
    // The argument names the variable that holds the name; its text is the starting point of the
    // list, and it is rewritten only after a choice.
    const std::string variable(a[0].strOr("R_NAZWISKO"));
    const std::optional<std::string> name = pickContactPerson(trimmed(textValue(kCustomerBuffer)), trimmed(textValue(variable)));
    if (name) cards::setValue(variable, Value(*name));
    return Value(name.has_value());
  }, xbase::Reach::Program);
  table.add("NOWYKLOS", [](Args& a) { return Value(addContactPerson(std::string(a[0].strOr("")))); }, xbase::Reach::Program);
}

}  // namespace gm::admin
