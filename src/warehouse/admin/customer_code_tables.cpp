/*
 * Runs three code tables from one description each: a CodeTable lists the columns, and the same
 * list drives the heading, the painted row, the edit form, the checks and the writing. Typed
 * values travel through private session variables: prepare() fills them, the form edits them,
 * check() tests them and write() stores them in the current record, in that order. The register
 * engine makes these calls through hooks, while addFromCard() makes them itself for a record added
 * from the customer card. A separate routine fills the postal codes from the customer table.
 */
#include "warehouse/admin/customer_code_tables.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_code_fields.h"
#include "library/screen/colour_roles.h"
#include "library/screen/register_protocol.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/dictionary_register.h"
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
constexpr int kPostalCodesTable = 244;

struct CodeColumn {
  const char* label;  // the column heading
  const char* field;
  int col;
  int shown = 0;  // characters painted and edited; 0: the whole field
  // Used when the field is not the postal code, whose picture comes from the customer library;
  // when empty, `shown` decides the picture.
  const char* picture = "";
  bool flag = false;          // a logical field, "[X]" or "[ ]"
  bool required = false;      // must not be empty
  bool uniqueOnAdd = false;   // must not repeat another record's when added
  const char* prompt = "";    // UTF-8; a table whose columns have prompts is edited in a box
};

// The hooks and the registered functions keep references to these objects, so a table must outlive
// the function table it is registered in; the three below live at namespace scope.
struct CodeTable {
  int number;
  const char* alias;
  const char* suffix;
  const char* title;  // UTF-8
  std::vector<CodeColumn> columns;
  int headingRow = 4;
};

const CodeTable kKinds{63, "KLR", "KLR", "KARTOTEKA KODÓW RODZAJÓW KLIENTÓW",
                       {{"KOD KLIENTA ", "KLRODZAJ", 10, 0, "!", false, true, true}, {"OPIS", "NAZWA", 25}}};
const CodeTable kCountries{225, "KRAJP", "KRAJP", "TABELA KODÓW KRAJÓW",
                           {{"Kod", "KODKRAJU", 3, 0, "!!", false, true, true, "    Kod:"},
                            {"Nazwa", "OPIS", 7, 0, "", false, false, false, "  Nazwa:"},
                            {"UE", "UE", 39, 0, "", true, false, false, "Kraj UE:"},
                            {"Obywatelstwo", "OBYW", 44, 0, "", false, false, false, "Obywatelstwo:"}}};
const CodeTable kPostalCodes{kPostalCodesTable, "KODP", "KODP", "TABELA KODÓW POCZTOWYCH",
                             {{"Kod", "KOD_POCZ", 1, 0, ""},
                              {"Miasto", "MIASTO", 12, 20, "", false, true},
                              {"Wojew", "WOJEW", 33, 14},
                              {"Powiat", "POWIAT", 48, 14},
                              {"Gmina", "GMINA", 63, 14}}};

// The session variable that holds a column's value while it is edited, for example R_KODKRAJU.
// run() and addFromCard() declare these as privates before anything fills them, so they go away
// with the routine.
std::string buffer(const CodeColumn& c) { return std::string("R_") + c.field; }

// The table must already be open under its alias, because the result is dereferenced without a
// test.
table::Table& tableOf(const CodeTable& t) { return *cards::tableOfAlias(t.alias); }

bool flagOf(table::Table& t, const char* field) { return t.field(t.layout().find(field)).logicalOr(false); }

// The first rule that fits wins: the postal code's own picture, then the column's, then a
// scrolling field of the shown width. MIASTO, with 20 shown and no picture, gets "@S20"; NAZWA of
// the kinds gets an empty picture.
std::string pictureOf(const CodeColumn& c) {
  if (std::string_view(c.field) == "KOD_POCZ") return customers::postalCodePicture();
  if (c.picture[0] != '\0') return c.picture;
  return c.shown > 0 ? "@S" + std::to_string(c.shown) : std::string();
}

// Places each label relative to the first column, since the caller writes the heading at that
// column. For the kinds the first column is 10 and OPIS belongs at 25, so the text is padded to 15
// characters before OPIS is added. A label longer than its gap is cut by the resize. Padding
// counts bytes before the conversion by polish(), so a label with Polish letters would shift those
// after it.
std::string heading(const CodeTable& t) {
  const int first = t.columns.front().col;
  std::string text;
  for (const CodeColumn& c : t.columns) {
    text.resize(static_cast<std::size_t>(c.col - first), ' ');
    text += c.label;
  }
  return polish(text);
}

void paint(const CodeTable& t, int row) {
  table::Table& records = tableOf(t);
  for (const CodeColumn& c : t.columns) {
    if (c.flag) {
      writeAt(row, c.col, flagOf(records, c.field) ? "[X]" : "[ ]");
      continue;
    }
    // Cut to the shown width, so that a long town does not run into the next column: MIASTO takes
    // columns 12 to 31 and WOJEW starts at 33.
    const std::string text = cards::fieldText(records, c.field);
    writeAt(row, c.col, c.shown > 0 ? text.substr(0, static_cast<std::size_t>(c.shown)) : text);
  }
}

// A new record starts with blanks of the field's full width and with flags off; an existing one
// starts with what the current record holds.
void prepare(const CodeTable& t, bool adding) {
  table::Table& records = tableOf(t);
  for (const CodeColumn& c : t.columns)
    cards::setValue(buffer(c), c.flag ? Value(!adding && flagOf(records, c.field))
                                      : Value(adding ? cards::paddedTo(records, c.field, "") : cards::fieldText(records, c.field)));
}

// The uniqueness test applies only when adding, since an edited record would otherwise meet its
// own key. Columns with neither rule are accepted whatever they hold.
bool accepted(const CodeTable& t, const CodeColumn& c, bool adding) {
  const std::string name = buffer(c);
  if (c.required && !notEmpty(*cards::sessionValue(name))) return false;
  return !c.uniqueOnAdd || !adding || uniqueKey(tableOf(t), 1, textValue(name), true);
}

// The first column decides for the whole table, so prompts are given to all columns of a table or
// to none.
bool prompted(const CodeTable& t) { return t.columns.front().prompt[0] != '\0'; }

// The fields of the form: on the record's row under their columns, or, for
// a table with prompts, one a row from `row` at `col`, each after its prompt.
void addFields(cards::CardForm& fields, const CodeTable& t, int row, int col, bool adding) {
  for (const CodeColumn& c : t.columns) {
    const bool inRow = !prompted(t);
    const int at = inRow ? c.col : col;
    // The list paints a flag as "[X]" from the column itself, so in the row the check box goes one
    // column further right, onto the mark between the brackets. The validity test keeps references
    // to the table and its column, and runs while the form is read.
    screen::FormField& f = c.flag ? fields.checkBox(row, at + (inRow ? 1 : 0), buffer(c))
                                  : fields.field(row, at, buffer(c), pictureOf(c),
                                                 [&t, &c, adding] { return accepted(t, c, adding); });
    if (!inRow) {
      f.prompt = polish(c.prompt);
      ++row;
    }
  }
}

// False when the form was left with Esc. A table with prompts is edited
// in a box over the list, given back afterwards.
bool form(const CodeTable& t, int row, bool adding) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  cards::CardForm fields;
  if (!prompted(t)) {
    addFields(fields, t, row, 0, adding);
    return fields.read(*console);
  }
  // The frame takes rows 9 and 14, which leaves rows 10 to 13 for the fields: exactly the four
  // columns of the countries. A fifth prompted column needs a taller box.
  constexpr console::Rect kBox{9, 18, 9 + 5, 61};
  console::Screen& screen = console->screen();
  const console::ScreenRegionGuard under(screen, kBox);
  const console::Attr normal = screen::roleAttr(screen::role::Normal);
  screen.fill(kBox, ' ', normal);
  screen.box(kBox, std::string(console::kDoubleFrame), normal);
  addFields(fields, t, kBox.top + 1, kBox.left + 2, adding);
  return fields.read(*console);
}

// The record's checks again: a form left by PgDn skips the fields' own.
bool check(const CodeTable& t, bool adding) {
  return std::all_of(t.columns.begin(), t.columns.end(), [&](const CodeColumn& c) { return accepted(t, c, adding); });
}

void write(const CodeTable& t);

// A record added away from the register (the customer card's "Czy
// dopisać?"): the register's form in a box over the card, preset with the
// card's values (field, text); the record is written, reusing a deleted
// one, when the form is confirmed and its checks pass.
bool addFromCard(const CodeTable& t, const std::vector<std::pair<std::string, std::string>>& presets) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse records(t.number, "");
  if (console == nullptr || !records) return false;
  // The private variables declared next belong to this routine, so adding from the card does not
  // disturb variables of the same names further out.
  const xbase::Routine routine(std::string("DOP_") + t.suffix);
  for (const CodeColumn& c : t.columns) xbase::context().memvars.declarePrivate(buffer(c));
  // The call that appends the record is given no table and works on the current area, so the
  // records' area must be selected before it.
  const table::AreaSelection in(cards::workAreas(), records->area());
  const cards::KeptPosition kept(*records);
  prepare(t, true);
  // The presets come after prepare(), which would blank them, and are padded to the field's width
  // as the other values are.
  for (const auto& [field, text] : presets) cards::setValue(std::string("R_") + field, Value(cards::paddedTo(*records, field, text)));
  // The frame runs from row 12 to 16: the title on 13, the heading on 14 and the fields on 15. A
  // table with prompts draws its own box in form() instead, so none of this is painted for it.
  constexpr int kTop = 12, kFormRow = kTop + 3;
  console::Screen& screen = console->screen();
  const console::ScreenRegionGuard under(screen, console::Rect{kTop, 0, kFormRow + 1, console::Screen::kCols - 1});
  if (!prompted(t)) {
    const console::Attr normal = screen::roleAttr(screen::role::Normal);
    screen.fill(console::Rect{kTop, 0, kFormRow + 1, console::Screen::kCols - 1}, ' ', normal);
    screen.box(console::Rect{kTop, 0, kFormRow + 1, console::Screen::kCols - 1}, std::string(console::kSingleFrame),
               normal);
    screen.write(kTop + 1, 2, polish(t.title), normal);
    screen.write(kTop + 2, t.columns.front().col, heading(t), normal);
  }
  // The order matters: the record is appended only after the form is confirmed and the checks
  // pass, so Esc or a refused code leaves no blank record behind.
  if (!form(t, kFormRow, true) || !check(t, true) || !catalogue::reuseOrAppendRecord(true, false)) return false;
  write(t);
  records->unlockRecord(records->recno());
  records->commit();
  return true;
}

void write(const CodeTable& t) {
  table::Table& records = tableOf(t);
  for (const CodeColumn& c : t.columns) {
    // A variable that is missing or holds no text is written as blanks, and a missing flag as
    // false. The caller must already stand on the record to be written.
    const Value* typed = cards::sessionValue(buffer(c));
    const Value value = c.flag ? Value(typed != nullptr && typed->logicalOr(false))
                               : Value(cards::paddedTo(records, c.field, typed != nullptr ? typed->strOr("") : ""));
    records.setField(records.layout().find(c.field), value);
  }
}

// Kasuj of a kind: the kind cleared in every customer that has it, the
// customer table locked meanwhile; false when the lock was not had.
bool clearKindInCustomers() {
  // Read before the customer table is opened and selected, while the kinds' current record is the
  // one being deleted.
  const std::string kind = cards::fieldText(tableOf(kKinds), "KLRODZAJ");
  catalogue::TableUse customers(kCustomersTable, "");
  if (!customers) return false;
  table::Table& c = *customers;
  const cards::KeptPosition kept(c);
  const table::AreaSelection in(cards::workAreas(), c.area());
  // Locks the table of the current area, hence the selection just above; without the lock no
  // customer is touched.
  if (!catalogue::lockCurrentTable(true)) return false;
  const int field = c.layout().find("KLRODZAJ");
  // The filter is lifted so that customers it hides lose the kind as well, and it is put back
  // after the walk.
  const std::string filter = c.filterText();
  c.setFilter("");
  // A blank kind changes nothing. Otherwise the texts are compared with their padding, as stored,
  // and a match is overwritten with as many blanks as the kind has characters.
  for (c.first(); c.valid(); c.next())
    if (!trimmed(kind).empty() && c.field(field).strOr("") == kind) c.setField(field, Value(std::string(kind.size(), ' ')));
  c.setFilter(filter);
  c.commit();
  c.unlockAll();
  return true;
}

void searchPostalCodes() {
  screen::SearchDescriptor byCode;
  byCode.keyExpression = byCode.fieldExpression = "KODP->KOD_POCZ";
  byCode.order = 1;
  searchTable({"KODP",
               0,
               {{"Kod pocztowy:", "KOD_POCZ", 10, "@X", byCode}},
               {"Kod"},
               {"KODP->KOD_POCZ"},
               {{"Kod", Value("KOD_POCZ"), "", false, 0}, {"Miasto", Value("MIASTO"), "", false, 0}}});
}

void run(const CodeTable& t) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse records(t.number, "");
  if (console == nullptr || !records) return;
  const xbase::Routine routine(std::string("EWID_") + t.suffix);
  for (const CodeColumn& c : t.columns) xbase::context().memvars.declarePrivate(buffer(c));
  cards::workAreas().select(records->area());
  // The list follows order 1, the one searchPostalCodes() and the filling of postal codes also
  // use.
  records->setOrder(1);
  records->first();
  DictionaryScreen screen;
  screen.suffix = t.suffix;
  screen.title = polish(t.title);
  screen.heading = heading(t);
  screen.headingRow = t.headingRow;
  screen.headingCol = t.columns.front().col;
  // Compared by address, so the tables must be passed as the objects above and not as copies.
  // Kinds are the one table here whose deleted records are not reused.
  screen.reuseDeleted = &t != &kKinds;
  runDictionaryRegister(*console, screen);
}

void registerTable(xbase::FunctionTable& table, const CodeTable& t, const char* function) {
  DictionaryHooks hooks;
  hooks.paint = [&t](int row) { paint(t, row); };
  hooks.prepare = [&t](bool adding) { prepare(t, adding); };
  hooks.form = [&t](int row, bool adding) { form(t, row, adding); };
  hooks.write = [&t](bool) { write(t); };
  hooks.check = [&t](bool adding) { return check(t, adding); };
  if (&t == &kKinds) {
    hooks.menuState = [] { hideRegisterEntries({entry::Search, entry::Print}); };
    // Runs the clearing of customers as the check of a deletion; it answers false when the
    // customer table could not be opened or locked.
    hooks.deleteCheck = clearKindInCustomers;
  }
  if (&t == &kCountries)
    hooks.search = [] {
      searchCodes({"KRAJP", "KODKRAJU", "Kod kraju", "@!", 2, "Kod kraju:", "Opis:     ", 30, "OPIS",
                   {polish("  Kraj UE:"), "UE"}});
    };
  if (&t == &kPostalCodes) hooks.search = searchPostalCodes;
  registerDictionaryHooks(table, t.suffix, std::move(hooks));
  table.add(function, [&t](xbase::Args&) {
    run(t);
    return Value(true);
  }, xbase::Reach::Program);
}

}  // namespace

// Walks the customers once and looks each code up in the postal codes. If two customers share a
// code that is missing, the first adds it with the town, the second finds it and can fill only
// details still empty, and the count grows by one. Returns 0 when either table cannot be opened.
int takePostalCodesOfCustomers() {
  catalogue::TableUse codes(kPostalCodesTable, ""), customers(kCustomersTable, "");
  if (!codes || !customers) return 0;
  table::Table& k = *codes;
  table::Table& c = *customers;
  const cards::KeptPosition keptCodes(k), keptCustomers(c);
  // Locking and appending work on the current area, so the postal codes stay selected while the
  // customers are walked through their own object.
  const table::AreaSelection in(cards::workAreas(), k.area());
  k.setOrder(1);
  const char* const details[] = {"WOJEW", "POWIAT", "GMINA"};
  int added = 0;
  for (c.first(); c.valid(); c.next()) {
    const std::string code = trimmed(cards::fieldText(c, "KOD_POCZ"));
    if (code.empty()) continue;
    // The key is padded to the field's width before the search. If the record found cannot be
    // locked, this customer is passed over and the walk goes on.
    if (k.seek(Value(cards::paddedTo(k, "KOD_POCZ", code)), false, false)) {
      if (!catalogue::lockCurrentRecord(true, false, false)) continue;
    } else {
      if (!catalogue::reuseOrAppendRecord(true, false)) continue;
      k.setField(k.layout().find("KOD_POCZ"), Value(cards::paddedTo(k, "KOD_POCZ", code)));
      k.setField(k.layout().find("MIASTO"), Value(cards::paddedTo(k, "MIASTO", cards::fieldText(c, "MIASTO"))));
      ++added;
    }
    // A known code keeps what it holds: only its empty details are filled.
    for (const char* field : details) {
      // A detail is written only if the table has the field, the customer has a value and the code
      // has none, so the earliest customer with a value decides it.
      const std::string given = trimmed(cards::fieldText(c, field));
      if (k.layout().find(field) >= 0 && !given.empty() && trimmed(cards::fieldText(k, field)).empty())
        k.setField(k.layout().find(field), Value(cards::paddedTo(k, field, given)));
    }
    // Released and committed for each customer, so no record stays locked while the rest are
    // walked.
    k.unlockRecord(k.recno());
    k.commit();
  }
  return added;
}

void registerCustomerCodeTableFunctions(xbase::FunctionTable& table) {
  registerTable(table, kKinds, "STDEWIKOD");
  registerTable(table, kCountries, "KODYKRAJU");
  registerTable(table, kPostalCodes, "KODYPOCZT");
  // The code is trimmed here and padded again by addFromCard(); an argument that is not text gives
  // an empty preset.
  table.add("DOPKRAJP", [](xbase::Args& a) {
    return Value(addFromCard(kCountries, {{"KODKRAJU", trimmed(a[0].strOr(""))}}));
  }, xbase::Reach::Program);
}

}  // namespace gm::admin
