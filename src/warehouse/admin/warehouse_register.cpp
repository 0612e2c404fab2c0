/*
 * Supplies the routines a generic register engine calls to list, edit, check, store and search the
 * warehouse records of JORG, and starts that engine. Editing passes through session variables:
 * prepare fills the R_ buffers, form edits them, check tests them against the tables and write
 * stores them. The code is split in the buffers, with the kind letter in R_WYR and the number in
 * R_MAG, and is joined again for the key. runWarehouseRegister must open JORG and declare the
 * variables before the engine calls a hook. Checks and lookups that move about in a table keep its
 * position, since the hooks work on the current record.
 */
#include "warehouse/admin/warehouse_register.h"

#include <span>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/field_lookup.h"
#include "library/screen/form_objects.h"
#include "library/screen/lookup_keys.h"
#include "library/screen/register_protocol.h"
#include "library/session/session_user.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using cards::textValue;
using xbase::Value;
namespace entry = screen::entry;

// Given both to the hook registration and to the screen description; the two must agree for the
// engine to use these hooks.
constexpr const char* kSuffix = "KD";
constexpr int kStockCardsTable = 72;
constexpr int kStockCardsByWarehouse = 1;  // MAGAZYN + SWW
constexpr int kDocumentsByKey = 1;         // WYR + MAGAZYN + ...

// The edit buffers of the text and logical fields the form edits.
struct Buffer {
  // The first member is the session variable the form edits, the second the JORG field it is
  // loaded from and stored to.
  const char* name;
  const char* field;
};
// A pair added here or to kFlags is declared, loaded and stored by the loops over the arrays; form
// and paint still need their own line for it.
constexpr Buffer kTexts[] = {{"R_NAZW", "NAZWA"}, {"R_MAGOP", "MAGOP"}, {"R_UWAGI", "UWAGI"}};
constexpr Buffer kFlags[] = {{"R_APSION", "APSION"}, {"R_BLOK", "BLOK"}, {"R_SPRZEDAZ", "SPRZEDAZ"},
                             {"R_ZWROTOPAK", "ZWROTOPAK"}};

// Usable only while JORG is open; the register's TableUse holds it open as long as the hooks run.
table::Table& warehouses() { return *cards::tableOfAlias("JORG"); }

// k: the width of KOD, the kind letter and the code.
int codeWidth() { return fieldWidth(warehouses(), "KOD"); }
// A KOD of width 4 leaves 3 for the number. The lower limit of 1 keeps a width of 0 from becoming
// -1 and, after the cast, a huge size.
std::size_t numberWidth(const table::Table& t) { return static_cast<std::size_t>(std::max(fieldWidth(t, "KOD") - 1, 1)); }

// A field the table does not have, like an empty one, counts as off.
bool flag(table::Table& t, std::string_view field) {
  const int index = t.layout().find(field);
  return index >= 0 && t.field(index).logicalOr(false);
}

// Both results are three wide, so an "off" painted over an earlier "x" removes it.
std::string mark(bool on) { return on ? " x " : "   "; }

bool withApsion() { return cards::switchOn("MEMAPSION"); }

// The columns follow the width k of KOD. With k = 4 the number takes columns 3 to 5, the default
// star 6, the name starts at 7, the packaging warehouse at 49 and the marks at 54, 58, 65 and 75.
// form and heading use the same offsets, so a change here has to be made there too.
void paint(int row) {
  table::Table& t = warehouses();
  const int k = codeWidth();
  writeAt(row, 3, shownCode(t));
  if (flag(t, "DOMYSLNY")) writeAt(row, 2 + k, "*");
  writeAt(row, 3 + k, cards::fieldText(t, "NAZWA"));
  writeAt(row, k + 45, cards::fieldText(t, "MAGOP"));
  if (withApsion()) writeAt(row, k + 50, mark(flag(t, "APSION")));
  writeAt(row, k + 54, mark(flag(t, "BLOK")));
  writeAt(row, k + 61, mark(flag(t, "SPRZEDAZ")));
  writeAt(row, k + 71, mark(flag(t, "ZWROTOPAK")));
  writeAt(row + 1, 3 + k, cards::fieldText(t, "UWAGI"));
}

void heading() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const int k = codeWidth();
  const console::Attr attr = screen::roleAttr(screen::role::Normal);
  console->screen().fill(console::Rect{4, 1, 4, 78}, ' ', attr);
  console->screen().write(4, 3, "Kod", attr);
  console->screen().write(4, 3 + k, "Nazwa / Uwagi", attr);
  // With k = 4 the text starts at column 43, which puts the "A" at 55, right under which paint
  // sets the middle of its mark (54 to 56). Without that column a blank takes the letter's place,
  // so the titles after it do not shift.
  console->screen().write(4, k + 39, std::string("   Mag.Opak.") + (withApsion() ? "A" : " ") +
                                         polish(" Blokada Sprzedaż Zw.Op"), attr);
}

void menuState() {
  const session::UserSession& session = session::UserSession::current();
  // The two rights work independently: a user with right 2 but not 4 keeps the special functions,
  // where the user list makes a further test of its own.
  if (!session.right(4)) hideRegisterEntries({entry::Add, entry::Update, entry::Delete});
  if (!session.right(2)) hideRegisterEntries({entry::Special});
}

void prepare(bool adding) {
  table::Table& t = warehouses();
  const std::string code = cards::fieldText(t, "KOD");
  // A stored "M  1" gives R_WYR "M" and R_MAG "  1". While adding, or on a record without a code,
  // the default kind letter and blanks of the number's full width are used instead.
  cards::setValue("R_WYR", Value(adding || code.empty() ? std::string(cards::kWarehouseUnit) : code.substr(0, 1)));
  cards::setValue("R_MAG", Value(adding || code.empty() ? std::string(numberWidth(t), ' ') : codeWithoutKind(code)));
  for (const Buffer& b : kTexts)
    cards::setValue(b.name, Value(adding ? cards::paddedTo(t, b.field, "") : cards::fieldText(t, b.field)));
  // A new warehouse starts with every flag off, whatever the current record holds.
  for (const Buffer& b : kFlags) cards::setValue(b.name, Value(!adding && flag(t, b.field)));
}

// The warehouse code must be given and be no other warehouse's (any
// warehouse's while adding); the table's record stays.
bool codeUsable(const std::string& code) {
  if (trimmed(code).empty()) return cards::refuseWith("Pole musi być wypełnione");
  catalogue::TableUse use(documents::kWarehousesTable, "");
  if (!use) return false;
  // Taken before the search can move the table. Record numbers start at 1, so 0 equals none and
  // any match is refused while adding. When record 7 is edited with its code unchanged, the search
  // finds 7 itself and the code passes.
  const std::uint32_t own = registerAdding() || use->eof() ? 0 : use->recno();
  const cards::KeptPosition kept(*use);
  const auto found = documents::findWarehouse(code);
  if (found && found->recno != own) return cards::refuseWith("Taki Magazyn już jest");
  return true;
}

// F_MAGA: the code right-aligned, shown again at its place, and checked.
bool warehouseCodeAccepted(int row, int col) {
  catalogue::TableUse use(documents::kWarehousesTable, "");
  if (!use) return false;
  // A typed "1" becomes "  1" for a three-character number. The buffer takes this form before the
  // check, so the later steps see the aligned code even after a refusal.
  const std::string code = cards::warehouseCode(textValue("R_MAG"), numberWidth(*use));
  cards::setValue("R_MAG", Value(code));
  if (console::Console* console = console::currentConsole()) {
    // The screen still shows the code as it was typed, so the aligned form is written over it.
    console->screen().write(row, col, code, screen::roleAttr(screen::role::Input));
    console->screen().fill(console::Rect{24, 0, 24, console::Screen::kCols - 1}, ' ',
                           screen::roleAttr(screen::role::Normal));
  }
  return codeUsable(code);
}

// MAGOP1: an empty packaging warehouse, or a warehouse of the table.
bool packagingWarehouseKnown() {
  // The aligned code goes back to the buffer before any test, so a refused entry is also shown and
  // edited in that form.
  const std::string code = cards::warehouseCode(textValue("R_MAGOP"));
  cards::setValue("R_MAGOP", Value(code));
  if (trimmed(code).empty()) return true;
  catalogue::TableUse use(documents::kWarehousesTable, "");
  if (!use) return false;
  const cards::KeptPosition kept(*use);
  if (documents::findWarehouse(code)) return true;
  catalogue::ask(polish("Brak magazynu:") + code, {});
  return false;
}

// The warehouses on a field, by code (the typed code, however aligned,
// sought as the table holds it after the kind letter) or by name; each row
// the code without the kind letter and the name in the order's sequence;
// the chosen one gives the field its code, right-aligned, or name. The
// table's record stays. `title` empty: the field's own title.
enum class WarehouseKey { Code, Name };

void lookUpWarehouse(screen::FormField& field, WarehouseKey by, std::string title = {}) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse use(documents::kWarehousesTable, "");
  if (console == nullptr || !use) return;
  table::Table& t = *use;
  const cards::KeptPosition kept(t);
  const bool byCode = by == WarehouseKey::Code;
  screen::FieldLookup lookup;
  // The blocks hold the table by reference, so the lookup may be used only inside this call, while
  // `use` is open.
  lookup.list.rowBlock = Value(xbase::nativeBlock([&t, byCode](std::span<Value>) {
    const std::string name = cards::fieldText(t, "NAZWA");
    return Value(byCode ? shownCode(t) + " " + name : name + " " + shownCode(t));
  }));
  // Each title stands over its column: "Mag." covers a three-character number and its blank, and
  // 41 is the 40 columns of the name plus the blank before the code.
  lookup.list.heading = byCode ? "Mag.Nazwa" : catalogue::padded("Nazwa", 41) + "Mag";
  // Order 1 runs by code and order 2 by name, the same numbers the search uses.
  lookup.list.order = byCode ? 1 : 2;
  lookup.list.key = byCode ? std::string(cards::kWarehouseUnit) : std::string();
  lookup.list.title = std::move(title);
  lookup.value = [&t, byCode] {
    return Value(byCode ? cards::warehouseCode(shownCode(t), numberWidth(t)) : cards::fieldText(t, "NAZWA"));
  };
  // The full key is built to get the alignment and its kind letter is then cut off: "1" becomes "M
  // 1" and is sought as "  1". Names are sought as typed.
  if (byCode) lookup.sought = [](std::string_view typed) { return cards::warehouseKey(typed).substr(1); };
  screen::lookUpFieldValue(*console, t, field, lookup);
}

// MAGOP: the packaging warehouse by code.
void lookUpPackagingWarehouse(screen::FormField& field) { lookUpWarehouse(field, WarehouseKey::Code); }

void form(int row, bool) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The fields look up by themselves.
  const screen::LookupKeysOff fieldLookups(console->keyboard());
  // The same offsets as in paint, so each field opens over the value it edits.
  const int k = codeWidth();
  cards::CardForm fields;
  fields.field(row, 3, "R_MAG", textValue("MEMPICMAG"), [row] { return warehouseCodeAccepted(row, 3); });
  fields.field(row, 3 + k, "R_NAZW", textValue("MEMPICNKOD")).helpName = "MAG_NAZWA";
  screen::FormField& packaging = fields.field(row, k + 45, "R_MAGOP", textValue("MEMPICMAG"), packagingWarehouseKnown);
  packaging.valueRoutine = [](screen::FormField& field, bool asDefault) {
    // A request for a default value is ignored; otherwise the list would open without the user
    // asking for it.
    if (!asDefault) lookUpPackagingWarehouse(field);
  };
  if (withApsion()) fields.checkBox(row, k + 50, "R_APSION");
  // Without right 1 the three boxes are not offered, yet write still stores their buffers. These
  // hold what prepare loaded, so an edited record keeps its flags and a new one gets them off.
  if (session::UserSession::current().right(1)) {
    fields.checkBox(row, k + 54, "R_BLOK");
    fields.checkBox(row, k + 61, "R_SPRZEDAZ");
    fields.checkBox(row, k + 71, "R_ZWROTOPAK");
  }
  fields.field(row + 1, 3 + k, "R_UWAGI");
  fields.read(*console);
}


// The key is written as documents name the warehouse ("M  1"), and only
// when it is new or its code was changed: confirming a record keeps it.
void write(bool adding) {
  table::Table& t = warehouses();
  const std::string stored = cards::fieldText(t, "KOD");
  // The numbers are compared without blanks, so "  1" and "1" count as the same code and a
  // difference in alignment alone does not rewrite the key.
  const bool codeChanged = adding || stored.substr(0, 1) != textValue("R_WYR") ||
                           trimmed(codeWithoutKind(stored)) != trimmed(textValue("R_MAG"));
  if (codeChanged)
    t.setField(t.layout().find("KOD"),
               Value(cards::paddedTo(t, "KOD", cards::warehouseKey(textValue("R_MAG"), textValue("R_WYR")))));
  for (const Buffer& b : kTexts) t.setField(t.layout().find(b.field), Value(cards::paddedTo(t, b.field, textValue(b.name))));
  for (const Buffer& b : kFlags) t.setField(t.layout().find(b.field), Value(cards::switchOn(b.name)));
}

// Whether stock cards or documents (approved, working, archived) name the
// warehouse of the number.
bool warehouseInUse(const std::string& number) {
  {
    catalogue::TableUse stockCards(kStockCardsTable, "");
    // If the stock cards cannot be opened, the warehouse counts as in use, and the change of code
    // is refused.
    if (!stockCards) return true;
    const cards::KeptPosition kept(*stockCards);
    stockCards->setOrder(kStockCardsByWarehouse);
    // The number is only the front part of the key MAGAZYN + SWW, so it must come at its full
    // width, as "  1"; a trimmed "1" would be compared with the wrong positions.
    if (stockCards->seek(Value(number), false, false)) return true;
  }
  for (const documents::DocumentSet set :
       {documents::DocumentSet::Approved, documents::DocumentSet::Working, documents::DocumentSet::Archive}) {
    catalogue::TableUse headers(documents::tablesOf(set).headers, "");
    if (!headers) continue;
    const cards::KeptPosition kept(*headers);
    headers->setOrder(kDocumentsByKey);
    // The document key begins with WYR, so the kind letter goes before the number: "M" and "  1"
    // seek "M  1".
    if (headers->seek(Value(std::string(cards::kWarehouseUnit) + number), false, false)) return true;
  }
  return false;
}

// A changed code must be usable, and the warehouse must not be named by
// stock cards or documents, which keep its old code.
bool check(bool adding) {
  if (!codeUsable(textValue("R_MAG"))) return false;
  if (adding || warehouses().eof()) return true;
  // codeUsable has put the table back on the edited record, so KOD still gives the code from
  // before the edit.
  const std::string old = documents::warehouseNumberOf(cards::fieldText(warehouses(), "KOD"));
  // The comparison ignores blanks, as write does, so both agree on what a changed code is. The
  // tables are searched only when it did change.
  if (trimmed(old) == trimmed(textValue("R_MAG")) || !warehouseInUse(old)) return true;
  return cards::refuseWith("Magazyn ma kartoteki lub dokumenty - nie można zmienić jego kodu!");
}

// A warehouse that has stock cards stays.
bool deletable() {
  const std::string code = cards::fieldText(warehouses(), "KOD");
  const std::string number = documents::warehouseNumberOf(code);
  catalogue::TableUse stockCards(kStockCardsTable, "");
  // No deletion when the stock cards could not be looked at.
  if (!stockCards) return false;
  const cards::KeptPosition kept(*stockCards);
  stockCards->setOrder(kStockCardsByWarehouse);
  if (!stockCards->seek(Value(number), false, false)) return true;
  return cards::refuseWith("Magazyn ma kartoteki magazynowe - nie można go skasować!");
}

// SZUKKD: by the code (sought with the kind letter) or by the name.
void search() {
  const int k = codeWidth();
  screen::SearchDescriptor byCode, byName;
  byCode.keyExpression = "jorg->kod";
  byCode.order = 1;
  byCode.weight = 0.5;
  // A typed "1" is sought as "M  1". A blank entry passes unchanged, since the key built from it
  // would be a kind letter with nothing behind it.
  byCode.transform = Value(xbase::nativeBlock([](std::span<Value> args) {
    const std::string typed(args.empty() ? std::string_view() : args[0].strOr(""));
    return Value(trimmed(typed).empty() ? typed : cards::warehouseKey(typed, cards::kWarehouseUnit));
  }));
  byName.keyExpression = "jorg->nazwa";
  byName.order = 2;
  byName.weight = 0.5;
  // Makes the lookup routine for one search field. It keeps only the pointer to the title, which
  // is enough for the string literals passed below.
  const auto lookup = [](WarehouseKey by, const char* title) {
    return [by, title](screen::FormField& field, bool asDefault) {
      if (!asDefault) lookUpWarehouse(field, by, polish(title));
    };
  };
  // The code field is k - 1 wide because the kind letter is not typed; byCode adds it. The result
  // list cuts it off in the same way with SUBSTR.
  searchTable({"JORG",
               1,
               {{"Magazyn   :", "KOD", k - 1, textValue("MEMPICMAG"), byCode, Value(),
                 lookup(WarehouseKey::Code, "Podpowiedź dla pola Magazyn")},
                {"Nazwa     :", "NAZWA", 40, textValue("MEMPICNKOD"), byName, Value(),
                 lookup(WarehouseKey::Name, "Podpowiedź dla pola Nazwa")}},
               {"Kod", "Nazwa"},
               {"jorg->kod", "jorg->nazwa"},
               {{"kod", Value("SUBSTR(jorg->kod,2)"), "@X", false, 0}, {"Nazwa", Value("jorg->nazwa"), "", false, 0}}});
}

Value registerHelpCodes() {
  xbase::ValueList codes;
  for (int n = 1; n <= 9; ++n) codes.emplace_back("JED" + std::to_string(n));
  codes.emplace_back("A_POWROT");
  return Value::makeArray(std::move(codes));
}

}  // namespace

// The start is limited to the length because substr throws when it begins past the end: "M  1"
// gives "  1" and an empty code stays empty.
std::string codeWithoutKind(std::string_view code) { return std::string(code.substr(std::min<std::size_t>(1, code.size()))); }

std::string shownCode(table::Table& warehouses) { return codeWithoutKind(cards::fieldText(warehouses, "KOD")); }

void runWarehouseRegister() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const xbase::Routine routine("KODY");
  const console::ScreenRegionGuard saved(console->screen(), console::Rect{0, 0, 24, console::Screen::kCols - 1});
  catalogue::TableUse use(documents::kWarehousesTable, "");
  if (!use) return;
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // The hooks and the engine's expressions reach these variables by name, so they are declared
  // before the engine starts.
  memvars.declarePrivate("DL_K", Value(fieldWidth(*use, "KOD")));
  memvars.declarePrivate("DL_N", Value(fieldWidth(*use, "NAZWA")));
  memvars.declarePrivate("CZY_EKR", Value(true));
  memvars.declarePrivate("R_WYR", Value(std::string(cards::kWarehouseUnit)));
  for (const char* name : {"R_MAG", "R_UZYT"}) memvars.declarePrivate(name, Value(""));
  for (const Buffer& b : kTexts) memvars.declarePrivate(b.name, Value(""));
  for (const Buffer& b : kFlags) memvars.declarePrivate(b.name, Value(false));
  // The condition KOD=R_WYR compares a whole code with one letter. With EXACT off the comparison
  // ends with the right-hand text, so "M  1" matches "M"; with EXACT on no such code would match
  // and the list would be empty.
  const xbase::SettingSaver<bool> inexact(xbase::context().settings.exact, false);
  // FIELD-> in the condition means the selected work area, so JORG has to be the current one.
  cards::workAreas().select(use->area());
  use->setOrder(1);
  DictionaryScreen screen;
  screen.suffix = kSuffix;
  screen.title = polish("EWIDENCJA MAGAZYNÓW");
  screen.scopeKey = Value("R_WYR");
  screen.condition = "FIELD->KOD=R_WYR";
  // Must agree with paint and form, which use the given row and the one below it.
  screen.linesPerRecord = 2;
  screen.helpCodes = registerHelpCodes();
  runDictionaryRegister(*console, screen);
}

void registerWarehouseRegisterFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // The hooks are given by position, so their order has to follow the members of DictionaryHooks.
  DictionaryHooks hooks{paint, prepare, form, write, check, search};
  hooks.heading = heading;
  hooks.menuState = menuState;
  hooks.deleteCheck = deletable;
  registerDictionaryHooks(table, kSuffix, std::move(hooks));
  table.add("KODY", [](Args&) {
    runWarehouseRegister();
    return Value();
  }, Reach::Program);
  table.add("F_MAGA", [](Args& a) {
    // The argument replaces the register's own buffer, because the check works on R_MAG alone. Row
    // and column fall back to 0 and 3 when they are not numbers.
    cards::setValue("R_MAG", a[0]);
    const bool accepted = warehouseCodeAccepted(static_cast<int>(a[1].numOr(0)), static_cast<int>(a[2].numOr(3)));
    // The caller's variable receives the aligned code, also after a refusal, but only if an
    // argument was passed.
    if (a.size() > 0) a.ref(0) = *cards::sessionValue("R_MAG");
    return Value(accepted);
  }, Reach::Program);
  table.add("MAGOP1", [](Args& a) {
    cards::setValue("R_MAGOP", a[0]);
    const bool accepted = packagingWarehouseKnown();
    // As with F_MAGA, the aligned code goes back to the caller whether or not it was accepted.
    if (a.size() > 0) a.ref(0) = *cards::sessionValue("R_MAGOP");
    return Value(accepted);
  }, Reach::Program);
  table.add("MAGOP", [](Args& a) {
    // An argument that is not a form field opens no list, and the result is true either way.
    if (screen::FormField* field = screen::fieldOf(a[0])) lookUpPackagingWarehouse(*field);
    return Value(true);
  }, Reach::Program);
  table.add("DS_JOA", [](Args& a) {
    // Paints from the selected work area, whichever table that is, so the caller must have
    // selected one with KOD and NAZWA. Without a table nothing is drawn.
    table::Table* current = cards::workAreas().currentTable();
    if (current == nullptr) return Value();
    table::Table& t = *current;
    const int row = static_cast<int>(a[0].numOr(0)), left = cards::intValue("X_KP");
    writeAt(row, left + 3, shownCode(t));
    writeAt(row, left + 10, cards::fieldText(t, "NAZWA"));
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
