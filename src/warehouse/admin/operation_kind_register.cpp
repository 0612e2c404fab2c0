/*
 * Runs the screen on which operation kinds are listed, edited and searched.
 * runOperationKindRegister opens the table, declares the edit buffers and hands control to the
 * register engine, which works through the hooks registered here under one suffix. An edit goes
 * from the record into the buffers in prepare, through the fields and their checks in form, and
 * back to the record in write. The buffers are session variables shared by these steps, so they
 * are declared before the engine starts. The direction rules near the end decide what may be typed
 * and what the key and the record hold.
 */
#include "warehouse/admin/operation_kind_register.h"

#include <algorithm>
#include <array>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/account_chooser.h"
#include "library/screen/colour_roles.h"
#include "library/screen/lookup_keys.h"
#include "library/screen/form_objects.h"
#include "library/screen/register_protocol.h"
#include "library/session/module_identity.h"
#include "library/session/session_user.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/documents/operation_kinds.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using cards::textValue;
using xbase::Value;
namespace entry = screen::entry;

constexpr const char* kSuffix = "OPA";
// The key of this order is the kind (2 characters), the direction (1) and the operation code.
constexpr int kByKindSignCode = 2;

// The edit buffers, their fields and their columns on the record's line.
struct Column {
  const char* buffer;
  const char* field;
  int col;
};
// Painting, declaring the buffers, loading and saving all walk this list, so a column added here
// takes part in them. The form places its fields with its own column numbers, which have to agree
// with these.
constexpr Column kColumns[] = {{"R_RODZDOK", "RODZDOK", 2},      {"R_PRZYROZ", "PRZYROZ", 7}, {"R_RODZOP", "RODZOP", 11},
                               {"R_KONTOPRZEC", "KONTOPRZEC", 16}, {"R_KONTO4", "KONTO4", 32}, {"R_UWAGI", "UWAGI", 46},
                               {"R_WSK", "WSK", 77}};
constexpr std::array<const char*, 10> kKinds = {"PZ", "ZW", "PW", "WZ", "RW", "WD", "MM", "IN", "PC", "MW"};

bool oneOf(std::string_view value, std::initializer_list<std::string_view> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

table::Table& operationKinds() { return *cards::tableOfAlias("OP"); }

// The kind and the direction written for it: the key prefix of order 2.
std::string kindAndDirection() {
  // Padding keeps the prefix at three characters, so that the code starts at the fourth: "PZ"
  // gives "PZ+" whatever was typed, and "MM" with an empty direction gives "MM" and a blank.
  const std::string kind = catalogue::padded(textValue("R_RODZDOK"), 2);
  return kind + catalogue::padded(storedDirection(kind, textValue("R_PRZYROZ")), 1);
}

void paint(int row) {
  table::Table& t = operationKinds();
  // Clears columns 2 to 6, up to the direction at 7, because the two letters of the kind do not
  // cover that stretch.
  writeAt(row, 2, "     ");
  for (const Column& c : kColumns) writeAt(row, c.col, cards::fieldText(t, c.field));
}

void heading() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const console::Attr attr = screen::roleAttr(screen::role::Normal);
  console->screen().fill(console::Rect{4, 1, 4, 78}, ' ', attr);
  console->screen().write(4, 1, "R.dok.Operacja Konto przeciwst.   Konto 4-ki Opis", attr);
  console->screen().write(4, 70, polish("Domyślny"), attr);
}

void menuState() {
  hideRegisterEntries({entry::Group, entry::Special});
  // Without right 2 the entries that change the table are taken off the menu.
  if (!session::UserSession::current().right(2)) hideRegisterEntries({entry::Add, entry::Update, entry::Delete});
}

void prepare(bool adding) {
  table::Table& t = operationKinds();
  for (const Column& c : kColumns)
    cards::setValue(c.buffer, Value(adding ? cards::paddedTo(t, c.field, "") : cards::fieldText(t, c.field)));
  // Set after the loop, which leaves the mark blank in a new record; defaultAccepted refuses a
  // blank.
  if (adding) cards::setValue("R_WSK", Value("N"));
}

// DPOP: no other record has the kind, direction and code.
bool operationUnique() {
  catalogue::TableUse use(documents::kOperationKindsTable, "");
  if (!use) return false;
  table::Table& t = *use;
  // The key is built with the direction as it will be stored, so a duplicate is found whatever
  // sign stands in the buffer of a kind with a fixed one. "WZ" with code "01" is looked up as
  // "WZ-01", the code padded to its field.
  return uniqueKey(t, kByKindSignCode, kindAndDirection() + cards::paddedTo(t, "RODZOP", textValue("R_RODZOP")),
                   registerAdding(), polish("Taki rodzaj operacji już jest!"));
}

// F_WSKA: "T" or "N", and "T" on one record of a kind and direction only.
bool defaultAccepted() {
  const std::string mark = textValue("R_WSK");
  if (mark != "T" && mark != "N") return cards::refuseWith("Podaj 'T'(domyślny) lub 'N'");
  if (mark == "N") return true;
  catalogue::TableUse use(documents::kOperationKindsTable, "");
  if (!use) return false;
  table::Table& t = *use;
  // Read before the seek below moves the table. Record numbers start at 1, so 0 excludes no record
  // when a new one is being added.
  const std::uint32_t own = registerAdding() || t.eof() ? 0 : t.recno();
  const cards::KeptPosition kept(t);
  t.setOrder(kByKindSignCode);
  const std::string prefix = kindAndDirection();
  // In this order the records of one kind and direction stand together, so the walk starts at the
  // first of them and stops at the first key with another prefix. A "T" on another "PZ+" record
  // refuses the mark, one on a "WZ-" record does not.
  for (t.seek(Value(prefix), false, false); t.valid() && t.keyValue().strOr("").starts_with(prefix); t.next())
    if (t.recno() != own && cards::fieldText(t, "WSK") == "T") return cards::refuseWith("Już wybrano domyślny rodzaj operacji!");
  return true;
}

// KONTOZFK: an account of the accounting chart into the field.
void lookUpAccount(screen::FormField& field) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const xbase::Routine routine("KONTOZFK");
  // Private to this routine, so that values assigned to these names while the account is chosen do
  // not reach the caller's variables.
  for (const char* name : {"MEMGR", "MEMWAR", "MEMPASW", "MEMMEMO"}) xbase::context().memvars.declarePrivate(name);
  const table::SavedAreaState area(cards::workAreas());
  // The chart is started only if the accounting module is installed; when either test fails, the
  // field keeps its value.
  if (!session::moduleInstalled(session::kAccountingModule) || !customers::startChart()) return;
  const std::optional<std::string> account = customers::chooseAccount(*console, field.get->value().strOr(""), false);
  // Ended before the answer is tested, so that a cancelled choice ends the chart too.
  customers::endChart();
  if (!account) return;
  // Padded to at least the present length, so the field does not shrink: "201" chosen over a
  // 10-character value becomes "201" and seven blanks.
  field.get->setValue(Value(catalogue::padded(*account, std::max(account->size(), field.get->value().strOr("").size()))));
  if (field.get->hasFocus()) field.get->reset();
}

void form(int row, bool) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The fields look up by themselves.
  const screen::LookupKeysOff fieldLookups(console->keyboard());
  // Labels and values are the same, so the buffer receives the two letters shown.
  screen::DropDownList kinds;
  for (const char* kind : kKinds) {
    kinds.labels.emplace_back(kind);
    kinds.values.emplace_back(kind);
  }
  cards::CardForm fields;
  fields.dropDown(row, 2, "R_RODZDOK", std::move(kinds));
  // The second routine decides whether the direction is entered at all, the first checks what was
  // entered. For "PZ" nothing is typed and storedDirection supplies the "+".
  fields.field(row, 7, "R_PRZYROZ", "", [] { return directionAllowed(textValue("R_RODZDOK"), textValue("R_PRZYROZ")); },
               [] { return directionTyped(textValue("R_RODZDOK")); });
  fields.field(row, 11, "R_RODZOP", "@!", operationUnique);
  // The chart opens when the user asks for it, not when the routine is called for a default value.
  const auto account = [](screen::FormField& field, bool asDefault) {
    if (!asDefault) lookUpAccount(field);
  };
  fields.field(row, 16, "R_KONTOPRZEC").valueRoutine = account;
  fields.field(row, 32, "R_KONTO4").valueRoutine = account;
  fields.field(row, 46, "R_UWAGI");
  fields.field(row, 77, "R_WSK", "!", defaultAccepted);
  fields.read(*console);
}

void write(bool) {
  // Settled before the loop copies the buffers, so that the record gets the same direction that
  // operationUnique and defaultAccepted used in their keys.
  cards::setValue("R_PRZYROZ", Value(storedDirection(textValue("R_RODZDOK"), textValue("R_PRZYROZ"))));
  table::Table& t = operationKinds();
  for (const Column& c : kColumns) t.setField(t.layout().find(c.field), Value(cards::paddedTo(t, c.field, textValue(c.buffer))));
}

// SZUKOPA: by the operation code or by the document kind.
void search() {
  screen::SearchDescriptor byCode, byKind;
  byCode.keyExpression = "op->rodzop";
  byCode.order = 1;
  byCode.weight = 0.5;
  byKind.keyExpression = "op->rodzdok";
  byKind.order = 2;
  byKind.weight = 0.5;
  searchTable({"OP",
               0,
               {{"Rodz.operacji :", "RODZOP", 4, "@!", byCode}, {"Rodz.dokumentu:", "RODZDOK", 2, "@!", byKind}},
               {"R.Operacji", "R.Dokumentu"},
               {"op->rodzop", "op->rodzdok"},
               {{"R.Op.", Value("op->rodzop"), "@!", false, 0},
                {"Dok.", Value("op->rodzdok"), "@!", false, 0},
                {"", Value("op->przyroz"), "@!", false, 0},
                {"Opis", Value("op->uwagi"), "@!", false, 0}}});
}

Value registerHelpCodes() {
  xbase::ValueList codes(10, Value(""));
  codes[0] = Value("KOP1");
  return Value::makeArray(std::move(codes));
}

}  // namespace

bool directionTyped(std::string_view kind) { return oneOf(kind, {"IN", "NK", "MM"}); }

// An empty direction is padded to a blank first, so both are judged alike: the blank passes for
// "MM" and fails for "IN".
bool directionAllowed(std::string_view kind, std::string_view direction) {
  const std::string sign = catalogue::padded(direction, 1);
  return sign == "+" || sign == "-" || (sign == " " && !oneOf(kind, {"IN", "NK"}));
}

// The sign of a fixed kind overrides the entered one: "WZ" with "+" gives "-", while "MM" with "+"
// keeps "+". The kind has to be the bare two letters, since the comparison is exact.
std::string storedDirection(std::string_view kind, std::string_view entered) {
  if (oneOf(kind, {"PZ", "ZW", "PW", "MW"})) return "+";
  if (oneOf(kind, {"WZ", "RW", "WD", "RS"})) return "-";
  return std::string(entered);
}

void runOperationKindRegister() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const xbase::Routine routine("OPERACJE_GO");
  const console::ScreenRegionGuard saved(console->screen(), console::Rect{0, 0, 24, console::Screen::kCols - 1});
  {
    // This block ends the use of the table before the chart is ended below.
    catalogue::TableUse use(documents::kOperationKindsTable, "");
    if (use) {
      xbase::MemvarStore& memvars = xbase::context().memvars;
      for (const char* name : {"CZY_EKR", "CZY_EXCEL"}) memvars.declarePrivate(name, Value(true));
      // The hooks reach these by name. They belong to the routine declared above and go when it
      // ends.
      for (const Column& c : kColumns) memvars.declarePrivate(c.buffer, Value(""));
      cards::workAreas().select(use->area());
      use->setOrder(kByKindSignCode);
      use->first();
      DictionaryScreen screen;
      screen.suffix = kSuffix;
      screen.reportSuffix = "OP";
      screen.title = polish("EWIDENCJA KODÓW RODZAJÓW OPERACJI");
      screen.heading = "";
      screen.helpCodes = registerHelpCodes();
      runDictionaryRegister(*console, screen);
    }
  }
  customers::endChart();
}

void registerOperationKindFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // The empty member leaves one hook unset; heading and menuState are added by name below.
  DictionaryHooks hooks{paint, prepare, form, write, {}, search};
  hooks.heading = heading;
  hooks.menuState = menuState;
  registerDictionaryHooks(table, kSuffix, std::move(hooks));
  table.add("OPERACJE_GO", [](Args&) {
    runOperationKindRegister();
    return Value();
  }, Reach::Program);
  table.add("DPOP", [](Args&) { return Value(operationUnique()); }, Reach::Program);
  table.add("F_WSKA", [](Args&) { return Value(defaultAccepted()); }, Reach::Program);
  table.add("KONTOZFK", [](Args& a) {
    // An argument that is no form field is passed over, and the result is true in both cases.
    if (screen::FormField* field = screen::fieldOf(a[0])) lookUpAccount(*field);
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::admin
