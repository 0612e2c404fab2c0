/*
 * Maintains the table of goods kinds, keyed by its RODZT field, and offers it to other forms. In
 * the register, prepare loads the variable R_RODZT, form edits and checks it, and write stores it
 * in the current record. Outside the register, checkKind and kindList open the table themselves
 * and hand the kind back through the caller's argument. Kinds added from the check or from the
 * product cards go through appendKind, and both callers look for the kind first, since appendKind
 * itself does not.
 */
#include "warehouse/admin/goods_kinds.h"

#include <cstdio>
#include <memory>
#include <set>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/field_checks.h"
#include "library/screen/pick_list.h"
#include "library/session/session_user.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kKindsTable = 247;
constexpr const char* kSuffix = "RTOW";

table::Table& kindTable() { return *cards::tableOfAlias("RTOW"); }

bool kindExists(table::Table& kinds, const std::string& kind) {
  const cards::KeptPosition kept(kinds);
  kinds.setOrder(1);
  // Padding to the field's width makes the seek compare the whole key, so kind AB is not taken as
  // present because ABC is.
  return kinds.seek(Value(cards::paddedTo(kinds, "RODZT", kind)), false, false);
}

bool appendKind(table::Table& kinds, const std::string& kind) {
  // The append acts on the selected area, so this table is selected for the length of the
  // function.
  const table::AreaSelection in(cards::workAreas(), kinds.area());
  if (!catalogue::appendLockedRecord(true, true)) return false;
  kinds.setField(kinds.layout().find("RODZT"), Value(cards::paddedTo(kinds, "RODZT", kind)));
  kinds.unlockRecord(kinds.recno());
  kinds.commit();
  return true;
}

// Column 3 is also where form places its field and where the heading starts by default, so editing
// happens right over the painted text.
void paint(int row) { writeAt(row, 3, cards::fieldText(kindTable(), "RODZT")); }

void prepare(bool adding) {
  table::Table& t = kindTable();
  cards::setValue("R_RODZT", Value(adding ? cards::paddedTo(t, "RODZT", "") : cards::fieldText(t, "RODZT")));
}

void form(int row, bool adding) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  cards::CardForm fields;
  // An empty kind stops at the first test and never reaches the duplicate search; while editing,
  // the record's own kind does not count as a repeat.
  fields.field(row, 3, "R_RODZT", cards::textValue("MKCPICRT"), [console, adding] {
    return screen::checkFilled(*console, *cards::sessionValue("R_RODZT")) &&
           uniqueKey(kindTable(), 1, cards::textValue("R_RODZT"), adding);
  });
  fields.read(*console);
}

void write(bool) {
  table::Table& t = kindTable();
  t.setField(t.layout().find("RODZT"), Value(cards::paddedTo(t, "RODZT", cards::textValue("R_RODZT"))));
}

// SPRRODZT: an empty kind, or one in the table, or one added now.
bool checkKind(Value& value) {
  const std::string kind = trimmed(value.strOr(""));
  if (kind.empty()) return true;
  catalogue::TableUse kinds(kKindsTable, "");
  if (!kinds) return false;
  if (kindExists(*kinds, kind)) return true;
  if (catalogue::ask(polish("Brak rodzaju towaru! Czy dopisać?"), {"TAK", "NIE"}) != 1) return false;
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  Value typed(cards::paddedTo(*kinds, "RODZT", kind));
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(typed), "RODZT", cards::textValue("MKCPICRT")));
  field.prompt = "Rodzaj towaru:";
  if (screen::formDialog(*console, "", {&field}, {}) == 0 || trimmed(typed.strOr("")).empty()) return false;
  // The text may have been changed in the dialog to a kind that exists, so it is looked up again:
  // FARBA corrected to an existing FARBY is accepted without a new record. The caller's value
  // changes only once this has succeeded.
  if (!kindExists(*kinds, trimmed(typed.strOr(""))) && !appendKind(*kinds, trimmed(typed.strOr("")))) return false;
  value = typed;
  return true;
}

void kindList(Value& value) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse kinds(kKindsTable, "");
  if (console == nullptr || !kinds) return;
  kinds->setOrder(1);
  const int width = kinds->layout().field(kinds->layout().find("RODZT")).width;
  screen::RecordScope scope(*kinds, Value(), "");
  screen::PickListOptions options;
  // With a width of 10 the box spans columns 30 to 42 and the kind, written from column 31, ends
  // at 40.
  options.rect = console::Rect{6, 30, 20, 32 + width};
  options.heading = catalogue::padded("Rodzaj", static_cast<std::size_t>(width));
  options.search = true;
  options.searchLength = width;
  options.paint = [&](int row, char, bool highlighted) {
    console->screen().write(row, 31, cards::fieldText(*kinds, "RODZT"),
                            screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
  };
  if (screen::pickList(*console, scope, options) == 1) value = Value(cards::fieldText(*kinds, "RODZT"));
}

}  // namespace

int addKindsOfProducts() {
  catalogue::TableUse kinds(kKindsTable, ""), products(cards::kProductsTable, "");
  if (!kinds || !products) return 0;
  const cards::KeptPosition kept(*products);
  const std::string filter = products->filterText();
  // Cards hidden by a filter must count too. The filter is put back below, before kept goes out of
  // scope.
  products->setFilter("");
  std::set<std::string> seen;
  int added = 0;
  for (products->first(); products->valid(); products->next()) {
    const std::string kind = trimmed(cards::fieldText(*products, "RODZT"));
    // The set spares a second search for a kind met before. For cards A, blank, A, B with B
    // already in the table, only the first A is appended and the result is 1. A kind whose append
    // fails is neither counted nor tried again.
    if (kind.empty() || !seen.insert(kind).second || kindExists(*kinds, kind)) continue;
    if (appendKind(*kinds, kind)) ++added;
  }
  products->setFilter(filter);
  return added;
}

void runGoodsKinds() {
  console::Console* console = console::currentConsole();
  catalogue::TableUse kinds(kKindsTable, "");
  if (console == nullptr || !kinds) return;
  const xbase::Routine routine("RODZTOW");
  xbase::context().memvars.declarePrivate("CZY_EKR", Value(true));
  xbase::context().memvars.declarePrivate("R_RODZT");
  // runDictionaryRegister takes the current area, so the table must be selected before that call.
  cards::workAreas().select(kinds->area());
  kinds->setOrder(1);
  kinds->first();
  DictionaryScreen screen;
  screen.suffix = kSuffix;
  screen.title = polish("Ewidencja Rodzajów Towaru");
  screen.heading = "Rodzaj Towaru";
  runDictionaryRegister(*console, screen);
}

void registerGoodsKindFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // Check and search are left empty, so the check hook allows everything; filling and uniqueness
  // are tested by form's field instead.
  registerDictionaryHooks(table, kSuffix, {paint, prepare, form, write, {}, {}});
  table.add("RODZTOW", [](Args&) {
    runGoodsKinds();
    return Value();
  }, Reach::Program);
  table.add("KODYT", [](Args&) {
    const std::string what = polish("Funkcja dopisania kodów towaru na podstawie Kartoteki Produktów;");
    if (!session::UserSession::current().right(0)) {
      catalogue::ask(what + polish(" dostępna dla użytkownika z poziomem uprawnień 0"), {});
      return Value();
    }
    if (catalogue::ask(what + polish(" Wykonać?"), {"TAK", "NIE"}) != 1) return Value();
    char count[16];
    std::snprintf(count, sizeof count, "%4d", addKindsOfProducts());
    catalogue::ask(std::string("Dopisano :") + count + " pozycji", {});
    return Value();
  }, Reach::Program);
  table.add("SPRRODZT", [](Args& a) {
    Value value = a[0];
    const bool accepted = checkKind(value);
    // checkKind leaves the copy as it was when it refuses, so writing it back then changes
    // nothing.
    if (a.size() > 0) a.ref(0) = value;
    return Value(accepted);
  }, Reach::Program);
  table.add("PODPRODZT", [](Args& a) {
    Value value = a[0];
    kindList(value);
    if (a.size() > 0) a.ref(0) = value;
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
