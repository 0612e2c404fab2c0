/*
 * Drives a register scoped to one customer: runSubRegister opens the tables, picks the customer,
 * declares the private variables and hands over to the dictionary register, which calls back into
 * the hooks set by registerSubRegister. The state they share is R_KLIENT: the condition compares
 * records with it, the title and the writes take it from there, and PgDn, PgUp and the search
 * replace it. Code that changes the customer therefore sets R_KLIENT first and repaints
 * afterwards. The edit buffers R_<field> carry a row from prepareEdited through readEdited to
 * writeEdited.
 */
#include "warehouse/admin/customer_sub_register.h"

#include <optional>
#include <utility>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_buffer.h"
#include "library/customers/customer_card.h"
#include "library/customers/customer_store.h"
#include "library/output/column_layout.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/messages.h"
#include "library/screen/register_group.h"
#include "library/screen/register_protocol.h"
#include "library/screen/register_run.h"
#include "library/session/session_user.h"
#include "library/session/trace_memory.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/native_block.h"
#include "warehouse/admin/repair_functions.h"
#include "warehouse/admin/sub_register_reports.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;
namespace entry = screen::entry;

constexpr int kRememberedTable = 1, kRememberedCustomer = 3;
constexpr int kHeadingRow = 14, kListTop = 15, kListBottom = 22;
constexpr int kDeleteRight = 2;
constexpr int kListDateWidth = 8;  // the columns of dates in the lists and their rows' forms
constexpr const char* kCustomerBuffer = "R_KLIENT";
constexpr const char* kNoPrint = "R_BEZDRUK";  // the starter's no-print flag, for the menu state

table::Table* customerTable() { return catalogue::openedTable(kCustomerTable); }

// Wraps a plain action as a block: the arguments passed to it are ignored and it returns an empty
// value.
Value nativeBlock(std::function<void()> body) {
  return Value(xbase::nativeBlock([body = std::move(body)](std::span<Value>) {
    body();
    return Value();
  }));
}

// The card of the shown customer above the list, the register's title on
// the header row and its column heading.
void paintTop(const SubRegister& r) {
  console::Console* console = console::currentConsole();
  table::Table* customers = customerTable();
  if (console == nullptr || customers == nullptr) return;
  const console::Attr normal = screen::roleAttr(screen::role::Normal);
  customers::paintCardFrame(*console);
  // At the end of the customer table there is no record to read, so just the card's frame is drawn
  // and the list area is still prepared.
  if (!customers->eof()) customers::paintCard(*console, customers::bufferOf(customers::customerMap(*customers).read(*customers)), normal);
  // Clears from the heading row to the last list row, leaving out the first and last screen
  // columns; rows of the previous customer would otherwise remain below a shorter list.
  console->screen().fill(console::Rect{kHeadingRow, 1, kListBottom, console::Screen::kCols - 2}, ' ', normal);
  std::string title = polish(r.title);
  if (r.titleWithSymbol) title += shownCustomer();
  if (r.titleTail) title += r.titleTail();
  screen::drawHeader(*console, title, "");
  console->screen().write(kHeadingRow, kListColumn, polish(r.heading), normal);
}

// The register's table at the first record of the shown customer.
void seekCustomer(const SubRegister& r) {
  if (table::Table* records = catalogue::openedTable(r.table)) records->seek(Value(cards::textValue(kCustomerBuffer)), true, false);
}

// The buffer is set first because the seek and the title both read it, and the list goes home
// last, when the table already stands at the new customer. The symbol is padded to the field's
// width to serve as a key.
void showCustomer(const SubRegister& r, const std::string& symbol) {
  cards::setValue(kCustomerBuffer, Value(paddedCustomer(symbol)));
  seekCustomer(r);
  paintTop(r);
  if (screen::RegisterRun* run = screen::currentRegister()) run->home();
}

// PgDn / PgUp: the next or previous customer, or the message at an end.
void stepCustomer(const SubRegister& r, bool forward) {
  if (const std::optional<std::string> next = steppedCustomer(forward)) showCustomer(r, *next);
}

// Builds the whole line before writing it, so that the columns go out in one write whatever order
// they are listed in.
void paint(const SubRegister& r, int row) {
  table::Table* records = catalogue::openedTable(r.table);
  if (records == nullptr) return;
  std::string line;
  for (const SubColumn& c : r.columns) placeColumn(line, c, columnText(*records, c));
  writeAt(row, kListColumn, line);
}

Value today() { return Value(xbase::today()); }

// The session's date format, with a two-digit year when the whole one
// does not fit the width.
std::string formatWithin(int width) {
  // Erasing two of the four y's leaves a two-digit year: "dd.mm.yyyy" has 10 characters, more than
  // a width of 8, and becomes "dd.mm.yy", which fits exactly. A format without "yyyy" is returned
  // as it is, even when too long.
  std::string format = xbase::context().settings.dateFormat;
  if (static_cast<int>(format.size()) > width)
    if (const std::size_t year = format.find("yyyy"); year != std::string::npos) format.erase(year, 2);
  return format;
}

// An empty date gives an empty text rather than the separators of a blank date; placeColumn then
// fills the column with spaces.
std::string shortDate(xbase::Date date, int width) {
  return date.empty() ? std::string() : xbase::formatDate(date, formatWithin(width));
}

// The search dialog; the customers follow the record found.
void search(const SubRegister& r) {
  table::Table* records = catalogue::openedTable(r.table);
  if (records == nullptr) return;
  // Zero stands for "no record", so that a search started at the end of the table still counts as
  // a move when it finds something.
  const std::uint32_t before = records->eof() ? 0 : records->recno();
  screen::SearchDescriptor byCustomer, from, to, summary;
  byCustomer.keyExpression = byCustomer.fieldExpression = "FIELD->KLIENT";
  byCustomer.order = 1;
  byCustomer.weight = 1;
  from.fieldExpression = to.fieldExpression = "FIELD->DATA";
  from.rangeStart = true;
  summary.fieldExpression = "FIELD->SKROT";
  // Finds the text anywhere in the summary, not just at its start, with both sides in upper case.
  // A blank entry accepts each record, so leaving the field empty does not narrow the search.
  summary.filter = Value(xbase::nativeBlock([records](std::span<Value> a) {
    const std::string wanted = codepage::upper(trimmed(a.empty() ? std::string() : std::string(a[0].strOr(""))));
    return Value(wanted.empty() || codepage::upper(cards::fieldText(*records, "SKROT")).find(wanted) != std::string::npos);
  }));
  const auto putToday = [](screen::FormField& f, bool) { f.get->setValue(today()); };
  // Choosing a customer opens a lookup, so it is skipped when the dialog merely asks for a
  // default; the date fields above take today in either case.
  const auto customerLookup = [](screen::FormField& f, bool asDefault) {
    if (!asDefault) lookUpCustomer(f);
  };
  TableSearch s;
  s.alias = r.suffix;
  s.col = 24;
  s.fields = {{polish("        Klient:"), "KLIENT", 15, "@!", byCustomer, {}, customerLookup},
              {polish("       Data od:"), "DATA", 8, "", from, Value(xbase::Date{}), putToday},
              {polish(" do:"), "DATA", 8, "", to, Value(xbase::Date{}), putToday}};
  if (r.summarySearch) s.fields.push_back({polish("Skrócona treść zawiera:"), "SKROT", 30, "@!", summary});
  s.sortLabels = {"Klient"};
  s.sortKeys = {"FIELD->KLIENT"};
  s.columns = {{"Klient", Value("FIELD->KLIENT"), "", false, 0}, {"Data", Value("FIELD->DATA"), "", false, 0}};
  if (r.summarySearch) s.columns.push_back({polish("Skrócona treść"), Value("FIELD->SKROT"), "", false, 0});
  searchTable(s);
  // A search that ended nowhere or on the same record leaves the customer and the screen alone.
  if (records->eof() || records->recno() == before) return;
  const std::string found = cards::fieldText(*records, "KLIENT");
  table::Table* customers = customerTable();
  if (customers == nullptr || trimmed(found) == shownCustomer()) return;
  // The position is noted before the customer changes and restored after the repaint, so the
  // register continues from the record found and not from the customer's first one. R_KLIENT
  // changes when the customer table holds the symbol; otherwise the earlier customer stays in it.
  const std::uint32_t at = records->recno();
  if (customers->seek(Value(found), false, false)) cards::setValue(kCustomerBuffer, Value(found));
  paintTop(r);
  records->goTo(at);
}

// The rules add up: an entry hidden by one of them is not shown again by a later one. A read-only
// register, for example, loses Delete even for a user with right 2.
void menuState(const SubRegister& r) {
  if (r.readOnly) hideRegisterEntries({entry::Add, entry::Update, entry::Delete});
  if (!session::UserSession::current().right(kDeleteRight)) hideRegisterEntries({entry::Delete});
  if (!r.groupAction) hideRegisterEntries({entry::Group});
  if (cards::switchOn(kNoPrint)) hideRegisterEntries({entry::Print});
}

void addCallersHotKeys(const Value& hotKeys) {
  if (!hotKeys.isArray()) return;
  for (const Value& item : hotKeys.array()) {
    // An item needs at least a numeric key and a block; others are passed over without stopping
    // the rest. The third part, the label, is optional, and one that is missing or not a text
    // becomes "", which addHotKey leaves unlabelled.
    if (!item.isArray() || item.array().size() < 2 || !item.array()[0].isNumber()) continue;
    const xbase::ValueList& parts = item.array();
    addHotKey(static_cast<int>(parts[0].num()), parts[1], parts.size() > 2 && parts[2].isText() ? parts[2].str() : "");
  }
}

void declareRegisterValues(const SubRegister& r, const SubRegisterStart& start) {
  xbase::MemvarStore& vars = xbase::context().memvars;
  // The block takes "N" for the next customer, and a missing or non-text argument counts as "N"
  // too; another text steps back. It holds the register by reference, so `r` must outlive the run.
  vars.declarePrivate("PGDNUP", Value(xbase::nativeBlock([&r](std::span<Value> a) {
    stepCustomer(r, a.empty() || a[0].strOr("N") == "N");
    return Value();
  })));
  vars.declarePrivate("FUNSPECX", Value(xbase::nativeBlock([](std::span<Value>) { return Value(screen::groupActions()); })));
  declareSubRegisterPrint(r, start);
  // The keys as well as the menu's "Następny" and "Poprzedni".
  addHotKey(console::key::PgDn, nativeBlock([&r] { stepCustomer(r, true); }), "");
  addHotKey(console::key::PgUp, nativeBlock([&r] { stepCustomer(r, false); }), "");
  if (r.memoKey != nullptr)
    addHotKey(console::key::f(2), nativeBlock([&r] { xbase::functions().call("TRESCROZMOWY", {Value(r.suffix)}); }), polish(r.memoKey));
  // The caller's keys are added last, after the register's own PgDn, PgUp and F2.
  addCallersHotKeys(start.hotKeys);
}

void runRegisterProper(console::Console& console, const SubRegister& r) {
  paintTop(r);
  DictionaryScreen screen;
  screen.suffix = r.suffix;
  screen.title = "";
  screen.heading = polish(r.heading);
  screen.headingRow = kHeadingRow;
  screen.headingCol = kListColumn;
  screen.page = console::Rect{kListTop, 1, kListBottom, console::Screen::kCols - 2};
  screen.clearWorkArea = false;
  screen.scopeKey = Value(kCustomerBuffer);
  // The condition is a text evaluated against the records and names the variable instead of its
  // value, so a change of R_KLIENT takes effect without building it again. For the projects it
  // reads "FIELD->KLIENT==R_KLIENT.AND.(R_WSZYSTKIE.OR.FIELD->AKTYWNY)".
  screen.condition = std::string("FIELD->KLIENT==") + kCustomerBuffer + (r.condition != nullptr ? r.condition : "");
  screen.reuseDeleted = false;
  screen.windowable = true;
  runDictionaryRegister(console, screen);
}

}  // namespace

std::optional<std::string> steppedCustomer(bool forward) {
  table::Table* customers = customerTable();
  console::Console* console = console::currentConsole();
  if (customers == nullptr || console == nullptr) return std::nullopt;
  // Moving past either end leaves the table without a current customer, so the record number is
  // kept to go back to before the message appears.
  const std::uint32_t from = customers->recno();
  forward ? customers->next() : customers->previous();
  if (customers->eof() || customers->bof()) {
    customers->goTo(from);
    screen::warn(*console, forward ? "Koniec zbioru." : "Poczatek zbioru.");
    return std::nullopt;
  }
  return cards::fieldText(*customers, "KLIENT");
}

void addHotKey(int key, Value block, const std::string& label) {
  screen::RegisterGroup& group = screen::registerGroup();
  screen::GroupEntry hot;
  hot.block = std::move(block);
  // The label is left unset, not set to an empty text, when none is given.
  if (!label.empty()) hot.label = label;
  group.add(group.hotKeys, key, std::move(hot));
}

SubRegisterStart SubRegisterStart::of(xbase::Args& a) {
  SubRegisterStart start;
  start.hotKeys = a[0];
  start.printBlock = a[1];
  start.previewBlock = a[2];
  start.noPrint = a[3].logicalOr(false);
  return start;
}

// Tries the column's own function first, then goes by the type of the value. The result may be
// shorter than the column: a logical gives one character and an empty date none, so a caller
// composing a line should pass it through placeColumn.
std::string columnText(table::Table& t, const SubColumn& c) {
  if (c.shown) return c.shown(t);
  const int index = t.layout().find(c.field);
  // A field the table lacks shows as blanks, which lets one description serve tables of differing
  // structure.
  if (index < 0) return std::string(static_cast<std::size_t>(c.width), ' ');
  const Value value = t.field(index);
  if (value.isLogical()) return value.logical() ? "X" : " ";
  if (value.isDate()) return shortDate(value.date(), c.width);
  const std::string text = output::formatCell(value, output::Column{c.width, value.isNumber()}, ' ');
  return c.upper ? codepage::upper(text) : text;
}

void placeColumn(std::string& line, const SubColumn& c, const std::string& text) {
  // Lengthens the line as needed, then overwrites exactly `width` characters. A column at 27 with
  // width 28 makes the line at least 55 long and fills positions 27 to 54; longer text is cut
  // there, so it cannot run into the next column.
  const std::size_t at = static_cast<std::size_t>(c.col), width = static_cast<std::size_t>(c.width);
  if (line.size() < at + width) line.resize(at + width, ' ');
  line.replace(at, width, catalogue::padded(text, width).substr(0, width));
}

std::string editedBuffer(const EditedField& f) { return std::string("R_") + f.field; }

// Has to run before readEdited, which tells check boxes from text fields by the type of the value
// left in the buffer. Fields the table lacks are skipped and their buffers stay untouched.
void prepareEdited(table::Table& t, std::span<const EditedField> fields, bool adding) {
  for (const EditedField& f : fields) {
    const int index = t.layout().find(f.field);
    if (index < 0) continue;
    if (!adding) {
      cards::setValue(editedBuffer(f), t.field(index));
      continue;
    }
    switch (t.layout().field(index).type) {
      case 'D': cards::setValue(editedBuffer(f), today()); break;
      case 'L': cards::setValue(editedBuffer(f), Value(true)); break;
      case 'N': cards::setValue(editedBuffer(f), Value(0.0)); break;
      // The text is padded to the field's width, which gives the form an entry as long as the
      // field can hold.
      default: cards::setValue(editedBuffer(f), Value(cards::paddedTo(t, f.field, "")));
    }
  }
}

void readEdited(int row, std::span<const EditedField> fields,
                const std::function<void(screen::FormField&, const EditedField&)>& adjust) {
  console::Console* console = console::currentConsole();
  // Without a console the buffers stay as prepareEdited left them.
  if (console == nullptr) return;
  // The dates are typed in the width of their columns.
  const xbase::SettingSaver<std::string> listDates(xbase::context().settings.dateFormat, formatWithin(kListDateWidth));
  cards::CardForm form;
  for (const EditedField& f : fields) {
    const Value* value = cards::sessionValue(editedBuffer(f));
    // The buffer's value decides the control: a logical makes a check box, and anything else, a
    // missing buffer included, an entry field with the picture.
    screen::FormField& field = value != nullptr && value->isLogical()
                                   ? form.checkBox(row, kListColumn + f.col, editedBuffer(f))
                                   : form.field(row, kListColumn + f.col, editedBuffer(f), f.picture);
    if (adjust) adjust(field, f);
  }
  form.read(*console);
}

void setWhenPresent(table::Table& t, const char* field, const Value& value) {
  if (const int index = t.layout().find(field); index >= 0) t.setField(index, value);
}

// The customer and the user are written after the edited fields, so they win over a buffer for the
// same field. A new record gets NR_UZYTK and a changed one ZMIENIL, with the other of the two left
// alone by this step.
void writeEdited(table::Table& t, std::span<const EditedField> fields, bool adding) {
  for (const EditedField& f : fields)
    if (const Value* value = cards::sessionValue(editedBuffer(f))) setWhenPresent(t, f.field, *value);
  setWhenPresent(t, "KLIENT", Value(cards::textValue(kCustomerBuffer)));
  setWhenPresent(t, adding ? "NR_UZYTK" : "ZMIENIL", Value(session::UserSession::current().user.number));
}

void repaintSubRegister(const SubRegister& r) { paintTop(r); }

std::string shownCustomer() {
  // During a run R_KLIENT decides, even if the customer table has moved; the table's current
  // record is used when the variable does not exist.
  if (xbase::context().memvars.exists(kCustomerBuffer)) return trimmed(cards::textValue(kCustomerBuffer));
  table::Table* customers = customerTable();
  return customers == nullptr || customers->eof() ? std::string() : trimmed(cards::fieldText(*customers, "KLIENT"));
}

std::string paddedCustomer(const std::string& symbol) {
  table::Table* customers = customerTable();
  return customers == nullptr ? symbol : cards::paddedTo(*customers, "KLIENT", symbol);
}

std::string startingCustomer(table::Table& customers, bool openedHere) {
  // A table that was open already keeps its order and its record, since the caller may be working
  // on it; the remembered customer is considered just for a table opened by this run.
  if (openedHere) {
    const Value remembered = session::TraceMemory::current().get(kRememberedCustomer);
    customers.setOrder(1);
    // A remembered symbol that is no longer in the table falls back to the first customer, the
    // same as having none remembered.
    if (!remembered.isText() || !customers.seek(Value(cards::paddedTo(customers, "KLIENT", remembered.str())), false, false))
      customers.first();
  }
  return customers.eof() ? std::string() : cards::fieldText(customers, "KLIENT");
}

bool runSubRegister(const SubRegister& r, const SubRegisterStart& start) {
  catalogue::TableUse customers(kCustomerTable, ""), records(r.table, r.openMode);
  // False reports that a table did not open. A missing console, checked next, returns true with
  // nothing shown.
  if (!customers || !records) return false;
  console::Console* console = console::currentConsole();
  if (console == nullptr) return true;
  const xbase::Routine routine(r.starter);
  const std::string customer = startingCustomer(*customers, customers.openedHere());
  // The privates are declared after the Routine object, in this register's own scope, and before
  // anything that reads R_KLIENT.
  xbase::context().memvars.declarePrivate(kCustomerBuffer, Value(customer));
  // The edit buffers of the form, the register's own.
  for (const SubColumn& c : r.columns) xbase::context().memvars.declarePrivate(std::string("R_") + c.field);
  declareRegisterValues(r, start);
  // Runs after the common variables are declared, so the register's own step can rely on R_KLIENT
  // and the edit buffers.
  if (r.start) r.start();
  xbase::context().memvars.declarePrivate(kNoPrint, Value(start.noPrint));
  // FIELD-> in the condition refers to the current work area, so the register's table must be the
  // selected one. Setting order 1 here also replaces an order chosen in `start`.
  cards::workAreas().select(records->area());
  records->setOrder(1);
  seekCustomer(r);
  // Inside a running group the register joins it; started on its own, it first gets a group under
  // F8, so that the hot keys and menu work the same way in both cases.
  if (screen::registerGroup().running()) runRegisterProper(*console, r);
  else screen::runAsOwnGroup(console::key::f(8), [&] { runRegisterProper(*console, r); });
  // Read after the run, because PgDn, PgUp and the search may have changed R_KLIENT since the
  // start.
  session::TraceMemory& remembered = session::TraceMemory::current();
  remembered.set(kRememberedTable, Value(static_cast<double>(kCustomerTable)));
  remembered.set(kRememberedCustomer, Value(cards::textValue(kCustomerBuffer)));
  return true;
}

// Painter and search replace whatever the caller passed, while a menu hook of the caller is kept
// and runs after the common one, so it can hide further entries. The lambdas hold `r` by
// reference, which is why the registers are described by objects of static lifetime.
void registerSubRegister(xbase::FunctionTable& table, const SubRegister& r, DictionaryHooks hooks) {
  hooks.paint = [&r](int row) { paint(r, row); };
  hooks.search = [&r] { search(r); };
  const std::function<void()> formMenu = std::move(hooks.menuState);
  hooks.menuState = [&r, formMenu] {
    menuState(r);
    if (formMenu) formMenu();
  };
  registerDictionaryHooks(table, r.suffix, std::move(hooks));
  registerSubRegisterReport(table, r);
  table.add(r.starter, [&r](xbase::Args& a) { return Value(runSubRegister(r, SubRegisterStart::of(a))); },
            xbase::Reach::Program);
}

}  // namespace gm::admin
