/*
 * Keeps a table of codes, each with a description and two yes/no flags, and carries a change of
 * code over to the product cards. The register works through hooks on the open table: the record
 * is copied into the R_ variables, edited and checked there, and written back. checkCode and
 * codeList open the table for themselves and do not need the register. changeDialog asks for the
 * new code and hands the work to changeCnCode, which gathers and locks the cards before it writes
 * anything.
 */
#include "warehouse/admin/cn_codes.h"

#include <cstdio>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/field_checks.h"
#include "library/screen/pick_list.h"
#include "library/screen/register_run.h"
#include "library/screen/search_dialog.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/related_records.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using cards::textValue;
using xbase::Value;

constexpr int kCnTable = 57;
constexpr const char* kSuffix = "KODYUE";

// The pointer is used without a test, so the table must already be open under this alias;
// runCnCodes opens it before the hooks run.
table::Table& cnTable() { return *cards::tableOfAlias("KODYUE"); }

std::string flag(table::Table& t, const char* field) {
  return t.field(t.layout().find(field)).logicalOr(false) ? "T" : "N";
}

// The code is padded to the width of KODCN before the seek, so a short code is compared as a full
// key and does not match a longer one that begins with it.
bool codeExists(table::Table& codes, const std::string& code) {
  const cards::KeptPosition kept(codes);
  codes.setOrder(1);
  return codes.seek(Value(cards::paddedTo(codes, "KODCN", code)), false, false);
}

void paint(int row) {
  table::Table& t = cnTable();
  writeAt(row, 3, cards::fieldText(t, "KODCN"));
  writeAt(row, 12, cards::fieldText(t, "OPIS").substr(0, 60));
  writeAt(row, 74, flag(t, "MASA"));
  writeAt(row, 77, flag(t, "JM"));
}

void prepare(bool adding) {
  table::Table& t = cnTable();
  // The blanks of a new record set how much can be typed: 8 characters for the code, 255 for the
  // description. Both flags of a new record start as T.
  cards::setValue("R_KODCN", Value(adding ? std::string(8, ' ') : cards::fieldText(t, "KODCN")));
  cards::setValue("R_OPIS", Value(adding ? std::string(255, ' ') : cards::fieldText(t, "OPIS")));
  cards::setValue("R_MASA", Value(adding ? std::string("T") : flag(t, "MASA")));
  cards::setValue("R_JM", Value(adding ? std::string("T") : flag(t, "JM")));
}

void form(int row, bool adding) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  cards::CardForm fields;
  fields.field(row, 3, "R_KODCN", "99999999", [console, adding] {
    return screen::checkFilled(*console, *cards::sessionValue("R_KODCN")) &&
           uniqueKey(cnTable(), 1, textValue("R_KODCN"), adding);
  });
  fields.field(row, 12, "R_OPIS", "@S60");
  fields.field(row, 74, "R_MASA", "!");
  fields.field(row, 77, "R_JM", "!");
  fields.read(*console);
}

void write(bool) {
  table::Table& t = cnTable();
  t.setField(t.layout().find("KODCN"), Value(cards::paddedTo(t, "KODCN", textValue("R_KODCN"))));
  t.setField(t.layout().find("OPIS"), Value(cards::paddedTo(t, "OPIS", textValue("R_OPIS"))));
  // Anything but a T is stored as false, a blank or another letter included.
  t.setField(t.layout().find("MASA"), Value(textValue("R_MASA") == "T"));
  t.setField(t.layout().find("JM"), Value(textValue("R_JM") == "T"));
}

void search() {
  searchCodes({"KODYUE", "KODCN", "Kod CN", "@X", 8, "Kod CN:", "Opis:  ", 50, "SUBSTR(OPIS,1,50)"});
}

// SPRKODCN: an empty code, one in the table, or one added now.
bool checkCode(Value& value) {
  const std::string code = trimmed(value.strOr(""));
  if (code.empty()) return true;
  catalogue::TableUse codes(kCnTable, "");
  if (!codes) return false;
  if (codeExists(*codes, code)) return true;
  if (catalogue::ask(polish("Brak kodu CN! Czy dopisać?"), {"TAK", "NIE"}) != 1) return false;
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  // appendLockedRecord takes no table and works on the selected area, so the code table stays
  // selected until this function returns.
  const table::AreaSelection in(cards::workAreas(), codes->area());
  std::vector<std::unique_ptr<screen::FormField>> owned;
  std::vector<screen::FormField*> fields;
  // The dialog edits these local values and not the R_ variables, which may belong to a form that
  // is open at the time. The fields are bound to them, so they have to live until the record is
  // written below.
  Value kod(catalogue::padded(code, 8)), name(std::string(255, ' ')), mass("T"), unit("T");
  const auto add = [&](int row, Value& v, const char* var, const char* picture, const char* prompt) {
    owned.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(row, 0, console::bindTo(v), var, picture)));
    owned.back()->prompt = prompt;
    fields.push_back(owned.back().get());
  };
  add(0, kod, "R_KODCN", "99999999", "Kod CN:");
  // The code offered can be retyped in the dialog, so it is tested for uniqueness again.
  owned.back()->get->setValid([&codes, console](console::Get& get) {
    return screen::checkFilled(*console, get.value()) &&
           uniqueKey(*codes, 1, std::string(get.value().strOr("")), true);
  });
  add(1, name, "R_OPIS", "@S60", "Nazwa: ");
  add(2, mass, "R_MASA", "!", "Masa:  ");
  add(3, unit, "R_JM", "!", "JM:    ");
  if (screen::formDialog(*console, "", fields, {}) == 0) return false;
  if (!catalogue::appendLockedRecord(true, true)) return false;
  table::Table& t = *codes;
  t.setField(t.layout().find("KODCN"), Value(cards::paddedTo(t, "KODCN", kod.strOr(""))));
  t.setField(t.layout().find("OPIS"), Value(cards::paddedTo(t, "OPIS", name.strOr(""))));
  t.setField(t.layout().find("MASA"), Value(mass.strOr("") == "T"));
  t.setField(t.layout().find("JM"), Value(unit.strOr("") == "T"));
  t.unlockRecord(t.recno());
  t.commit();
  // The caller gets the code as it was saved, which may differ from the one it asked about, padded
  // to the field's width.
  value = Value(cards::paddedTo(t, "KODCN", kod.strOr("")));
  return true;
}

void codeList(Value& value) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse codes(kCnTable, "");
  if (console == nullptr || !codes) return;
  codes->setOrder(1);
  // A soft seek: the list opens at the code in hand or, if it is not there, at the next one after
  // it.
  codes->seek(Value(trimmed(value.strOr(""))), true, false);
  screen::RecordScope scope(*codes, Value(), "");
  screen::PickListOptions options;
  options.rect = console::Rect{6, 2, 20, 77};
  options.heading = catalogue::padded("KOD UE", 8) + catalogue::padded(" Opis", 54) + "Masa";
  options.search = true;
  options.searchLength = 8;
  options.startRow = 0;
  options.paint = [&](int row, char, bool highlighted) {
    table::Table& t = *codes;
    const std::string text = cards::fieldText(t, "KODCN") + " " + catalogue::padded(cards::fieldText(t, "OPIS"), 55) +
                             " " + flag(t, "MASA");
    console->screen().write(row, 3, text.substr(0, 74),
                            screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
  };
  // The value changes only on a choice; any other way out of the list leaves the caller's code as
  // it was.
  if (screen::pickList(*console, scope, options) == 1) value = Value(cards::fieldText(*codes, "KODCN"));
}

void changeDialog() {
  console::Console* console = console::currentConsole();
  table::Table& codes = cnTable();
  if (console == nullptr || !codes.valid()) return;
  const std::string from = cards::fieldText(codes, "KODCN");
  Value to(from);
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(to), "KODCN", "99999999"));
  const std::string text = polish("Zmiana kodu CN w zbiorze kodów oraz w Kartotece Produktów ;Zmiana ") + from + " na kod:";
  // An unchanged code must stop here: changeCnCode would find it in the table, take the change for
  // a merge and delete the record.
  if (screen::formDialog(*console, text, {&field}, {}) == 0 || trimmed(to.strOr("")) == trimmed(from)) return;
  const std::string target = cards::paddedTo(codes, "KODCN", to.strOr(""));
  const std::optional<int> changed = changeCnCode(from, target);
  if (!changed) {
    catalogue::ask(polish("Nie zmieniono kodu CN: kartoteka produktu zablokowana przez innego użytkownika"), {});
    return;
  }
  char count[16];
  std::snprintf(count, sizeof count, "%10d", *changed);
  catalogue::ask("Zmieniono kod " + from + " na " + target + " w " + count + " kartotekach", {});
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

// Works in three stages: find the cards with the old code, lock them and the code's record, then
// write. Each return of nullopt comes before the first write, whether a table did not open, a card
// or the code's record could not be locked, or the old code is not in the table. The two codes
// must differ.
std::optional<int> changeCnCode(const std::string& from, const std::string& to) {
  catalogue::TableUse codes(kCnTable, "");
  cards::RelatedRecords products(cards::kProductsTable);
  if (!codes || !products.valid()) return std::nullopt;
  table::Table& kc = products.table();
  const cards::KeptPosition kept(kc);
  // Cards hidden by a filter hold the code too, so the filter is lifted for the search and put
  // back before the next way out.
  const std::string filter = kc.filterText();
  kc.setFilter("");
  std::vector<std::uint32_t> holding;
  const std::string old = cards::paddedTo(kc, "KODCN", from);
  for (kc.first(); kc.valid(); kc.next())
    if (cards::fieldText(kc, "KODCN") == old) holding.push_back(kc.recno());
  kc.setFilter(filter);
  if (!products.lock(holding)) return std::nullopt;
  table::Table& t = *codes;
  const bool merge = codeExists(t, to);
  t.setOrder(1);
  if (!t.seek(Value(cards::paddedTo(t, "KODCN", from)), false, false)) return std::nullopt;
  const table::AreaSelection in(cards::workAreas(), t.area());
  if (!catalogue::lockCurrentRecord(true, true, true)) return std::nullopt;
  products.assign(holding, "KODCN", to);
  // With 11111111 changed to 22222222: if 22222222 is in the table, its record stays and the one
  // of 11111111 is blanked and deleted, so the code is not there twice; if not, the record of
  // 11111111 takes the new code and keeps its description and flags.
  if (merge) {
    catalogue::blankRecord(t);
    t.deleteRecord();
  } else {
    t.setField(t.layout().find("KODCN"), Value(cards::paddedTo(t, "KODCN", to)));
  }
  t.unlockRecord(t.recno());
  t.commit();
  return static_cast<int>(holding.size());
}

void runCnCodes() {
  console::Console* console = console::currentConsole();
  catalogue::TableUse codes(kCnTable, ""), products(cards::kProductsTable, "");
  if (console == nullptr || !codes || !products) return;
  const xbase::Routine routine("KODYUE");
  for (const char* name : {"CZY_EKR", "CZY_EXCEL"}) xbase::context().memvars.declarePrivate(name, Value(true));
  for (const char* name : {"R_KODCN", "R_OPIS", "R_MASA", "R_JM"}) xbase::context().memvars.declarePrivate(name);
  cards::workAreas().select(codes->area());
  codes->setOrder(1);
  codes->first();
  DictionaryScreen screen;
  screen.suffix = kSuffix;
  screen.title = polish("TABELA KODÓW TOWARU w UE");
  screen.heading = catalogue::padded("Kod CN", 8) + catalogue::padded(" Opis", 60) + "Masa JM";
  runDictionaryRegister(*console, screen);
}

void registerCnCodeFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  registerDictionaryHooks(table, kSuffix, {paint, prepare, form, write, {}, search});
  table.add("KODYUE", [](Args&) {
    runCnCodes();
    return Value();
  }, Reach::Program);
  table.add("ZMIANAKODU", [](Args&) {
    changeDialog();
    return Value();
  }, Reach::Program);
  table.add("SPRKODCN", [](Args& a) {
    Value value = a[0];
    const bool accepted = checkCode(value);
    // checkCode works on a copy. It is written back only when an argument was passed, also after a
    // refusal, where the copy is unchanged.
    if (a.size() > 0) a.ref(0) = value;
    return Value(accepted);
  }, Reach::Program);
  table.add("PODPUE", [](Args& a) {
    Value value = a[0];
    codeList(value);
    if (a.size() > 0) a.ref(0) = value;
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
