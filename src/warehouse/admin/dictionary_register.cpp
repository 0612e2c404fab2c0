/*
 * Joins a code table's C++ hooks to the register engine and runs the engine with the settings of
 * one screen. The suffix is the link: it names the hooks in the function table and goes to the
 * engine with the call, so registration comes first and uses the same suffix. The duplicate checks
 * read typed values from session variables named R_ plus the field. The search helpers turn field
 * descriptions into dialog controls, searchCodes being a fixed shape handed to searchTable.
 */
#include "warehouse/admin/dictionary_register.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/buttons.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/register_engine.h"
#include "library/screen/search_dialog.h"
#include "library/screen/windowed_register.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

// Text of blanks alone, the number 0 and an empty date count as empty along with NIL; a logical
// false does not.
bool emptyValue(const Value& v) {
  return v.isNil() || (v.isText() && catalogue::trimmed(v.str()).empty()) || (v.isNumber() && v.num() == 0) ||
         (v.isDate() && v.date().empty());
}

// The table, order and key of a register's duplicate check.
bool uniqueOfCurrent(std::string_view field) {
  table::Table* t = cards::workAreas().currentTable();
  if (t == nullptr) return true;
  const xbase::Value* typed = cards::sessionValue(std::string("R_") + std::string(field));
  // Order 1 is sought whatever the field, so the field named must be the key of that order. A
  // variable that was never set is sought as an empty key.
  return uniqueKey(*t, 1, typed != nullptr ? typed->strOr("") : "", registerAdding());
}

}  // namespace

// Each wrapper holds its own copy of its hook and tests for an empty one when called, so all ten
// names exist for the suffix even if few hooks are given.
void registerDictionaryHooks(xbase::FunctionTable& table, const std::string& suffix, DictionaryHooks hooks) {
  // Only the letter D means adding; a value without text falls back to A and so counts as work on
  // an existing record.
  const auto adding = [](const Value& letter) { return letter.strOr("A") == "D"; };
  table.add("DS_" + suffix, [paint = hooks.paint](Args& a) {
    if (paint) paint(static_cast<int>(a[0].numOr(0)));
    return Value();
  }, Reach::Program);
  table.add("US_" + suffix, [prepare = hooks.prepare, adding](Args& a) {
    if (prepare) prepare(adding(a[0]));
    return Value();
  }, Reach::Program);
  table.add("GT_" + suffix, [form = hooks.form, adding](Args& a) {
    if (form) form(static_cast<int>(a[0].numOr(0)), adding(a[1]));
    return Value();
  }, Reach::Program);
  table.add("RP_" + suffix, [write = hooks.write, adding](Args& a) {
    if (write) write(adding(a[0]));
    return Value();
  }, Reach::Program);
  table.add("SP_" + suffix, [check = hooks.check, adding](Args& a) {
    return Value(!check || check(adding(a[0])));
  }, Reach::Program);
  table.add("KAS_" + suffix, [check = hooks.deleteCheck](Args&) { return Value(!check || check()); }, Reach::Program);
  table.add("SZUK" + suffix, [search = hooks.search](Args&) {
    if (search) search();
    return Value(true);
  }, Reach::Program);
  const auto run = [](std::function<void()> hook) {
    return [hook = std::move(hook)](Args&) {
      if (hook) hook();
      return Value();
    };
  };
  table.add("NAG" + suffix, run(hooks.heading), Reach::Program);
  table.add("STR_" + suffix, run(hooks.menuState), Reach::Program);
  table.add("GRUP" + suffix, run(hooks.group), Reach::Program);
}

Value dictionaryHelpCodes() {
  xbase::ValueList codes;
  for (const char* code : {"_E_SZUKAJ", "_E_NASTEPN", "_E_POPRZED", "_E_DOPISZ", "_E_AKTUALI", "_E_KASUJ", "_E_GRUPA",
                           "_E_WYDRUKUJ", "_E_F-SPEC", "_E_ZAKONCZ"})
    codes.emplace_back(code);
  return Value::makeArray(std::move(codes));
}

void runDictionaryRegister(console::Console& console, const DictionaryScreen& s) {
  const xbase::Routine routine("EWID_" + s.suffix);
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const char* name : {"NZ", "NT", "ZB"}) memvars.declarePrivate(name, Value(s.suffix));
  memvars.declarePrivate("ZBS", Value(s.reportSuffix.empty() ? s.suffix : s.reportSuffix));
  const console::Attr normal = screen::roleAttr(screen::role::Normal);
  // The clearing must precede the heading, which by default stands in row 4 and would be wiped by
  // the fill of rows 2 to 23. The default page, rows 5 to 22, then lies inside the frame of rows 3
  // to 23.
  if (s.clearWorkArea) {
    screen::drawHeader(console, s.title, "");
    console.screen().fill(console::Rect{2, 0, 23, console::Screen::kCols - 1}, ' ', normal);
    console.screen().box(console::Rect{3, 0, 23, console::Screen::kCols - 1}, std::string(console::kSingleFrame), normal);
  }
  console.screen().write(s.headingRow, s.headingCol, s.heading, normal);
  screen::RegisterCall call;
  call.top = s.page.top;
  call.left = s.page.left;
  call.bottom = s.page.bottom;
  call.right = s.page.right;
  // The register runs over whichever area is selected now, so the caller selects its table before
  // the call.
  call.area = Value(static_cast<double>(cards::workAreas().current()));
  call.scopeKey = s.scopeKey;
  call.condition = Value(s.condition);
  call.suffix = s.suffix;
  call.reuseDeleted = Value(s.reuseDeleted);
  call.linesPerRecord = Value(s.linesPerRecord);
  call.helpCodes = s.helpCodes.isNil() ? dictionaryHelpCodes() : s.helpCodes;
  if (s.windowable) screen::runRegisterAsSet(console, call);
  else screen::runRegister(console, call);
}

bool notEmpty(const Value& value) {
  if (!emptyValue(value)) return true;
  catalogue::ask(catalogue::polish("Pole nie może być puste"), {});
  return false;
}

// Walks the records with the sought key, since the edited record may come before another with the
// same key. Say record 7 is edited and its key is A1: record 7 itself is passed over, but a record
// 12 with A1 gives the message and false. While adding, the first match is enough.
bool uniqueKey(table::Table& table, int order, std::string_view key, bool adding, std::string_view message) {
  // Taken before the seek moves the table off the edited record.
  const std::uint32_t own = table.recno();
  const cards::KeptPosition kept(table);
  table.setOrder(order);
  // Trailing blanks are dropped on both sides, so a padded A1 equals a stored A1, while a
  // different key such as A10 ends the loop.
  const std::string sought = catalogue::rightTrimmed(key);
  for (table.seek(Value(sought), true, false);
       table.valid() && catalogue::rightTrimmed(table.keyValue().strOr("")) == sought; table.next())
    if (adding || table.recno() != own) {
      catalogue::ask(message, {});
      return false;
    }
  return true;
}

int fieldWidth(const table::Table& table, std::string_view field) {
  const int index = table.layout().find(field);
  return index < 0 ? 0 : table.layout().field(index).width;
}

void writeAt(int row, int col, std::string_view text) {
  if (console::Console* console = console::currentConsole())
    console->screen().write(row, col, text, console->colors().standard);
}

bool registerAdding() { return cards::textValue("F") == "D"; }

void hideRegisterEntries(std::initializer_list<int> entries) {
  Value* labels = xbase::context().memvars.find("AM_K");
  if (labels == nullptr || !labels->isArray() || labels->array().size() < 10) return;
  // Entries count from 1, so number 3 clears element 2. Numbers must lie within 1 to 10, the range
  // the size test vouches for.
  for (int number : entries) labels->array()[static_cast<std::size_t>(number - 1)] = Value(0);
}

void registerDictionaryCheckFunctions(xbase::FunctionTable& table) {
  table.add("FNPUSTE", [](Args& a) { return Value(notEmpty(a[0])); }, Reach::Program);
  table.add("F_DUPSWWKU", [](Args&) { return Value(uniqueOfCurrent("SWWKU")); }, Reach::Program);
  table.add("F_DUPKODYUE", [](Args&) { return Value(uniqueOfCurrent("KODCN")); }, Reach::Program);
  table.add("F_DUPRTOW", [](Args&) { return Value(uniqueOfCurrent("RODZT")); }, Reach::Program);
}

void searchCodes(const CodeSearch& search) {
  const std::string codeKey = search.alias + "->" + search.codeField;
  screen::SearchDescriptor byCode, byText;
  byCode.keyExpression = byCode.fieldExpression = codeKey;
  byCode.order = 1;
  byCode.weight = 0.5;
  byText.keyExpression = byText.fieldExpression = search.alias + "->OPIS";
  std::vector<SearchField> fields{{search.codePrompt, search.codeField, search.codeWidth, search.codePicture, byCode},
                                  {search.descriptionPrompt, "OPIS", search.descriptionWidth, "@X", byText}};
  if (!search.flag.field.empty()) {
    screen::SearchDescriptor byFlag;
    byFlag.fieldExpression = search.alias + "->" + search.flag.field;
    // Filled by position: the last two are no lookup and checkBox. The initial false matters,
    // because a NIL would become a blank text and not a logical for the box to bind to.
    fields.push_back({search.flag.prompt, search.flag.field, 0, "", byFlag, xbase::Value(false), {}, true});
  }
  searchTable({search.alias,
               0,
               std::move(fields),
               {search.codeLabel},
               {codeKey},
               {{search.codeLabel, xbase::Value(search.codeField), "", false, 0},
                {"Opis", xbase::Value(search.descriptionColumn), "", false, 0}}});
}

void searchTable(const TableSearch& search) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  std::vector<xbase::Value> values;
  // The controls are bound to elements of this vector, so it must not grow past its reserve: a
  // reallocation would leave them pointing at freed memory.
  values.reserve(search.fields.size());
  std::vector<std::unique_ptr<screen::FormField>> fields;
  screen::SearchDialogCall call;
  for (const SearchField& f : search.fields) {
    values.push_back(f.initial.isNil() ? xbase::Value(std::string(static_cast<std::size_t>(f.width), ' ')) : f.initial);
    const int row = static_cast<int>(fields.size());
    if (f.checkBox)
      fields.push_back(screen::makeCheckBox(console::bindTo(values.back()), row, search.col));
    else
      fields.push_back(std::make_unique<screen::FormField>(
          std::make_unique<console::Get>(row, search.col, console::bindTo(values.back()), f.name, f.picture)));
    fields.back()->prompt = f.prompt;
    if (f.lookup) fields.back()->valueRoutine = f.lookup;
    // The call gets bare pointers; the fields vector keeps ownership and outlives the dialog.
    // Fields and descriptors are pushed in pairs so that their positions agree.
    call.fields.push_back(fields.back().get());
    call.descriptors.push_back(f.descriptor);
  }
  call.sortLabels = search.sortLabels;
  call.sortKeys = search.sortKeys;
  call.columns = search.columns;
  call.area = xbase::Value(search.alias);
  screen::searchDialog(*console, call);
}

}  // namespace gm::admin
