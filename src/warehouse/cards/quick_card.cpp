/*
 * Adds or updates a product card through session variables: quickProductCard() fills the R_
 * buffers, the form edits them, and writeQuickCard() copies them into a locked record. A new card
 * starts from defaults, remembered values and the caller's arguments, an update from the record in
 * hand. The buffers have to be declared before they are filled, and the remembered values are
 * taken only after a successful write. AKT_PROD finds the product of the current position and then
 * runs the same routine in update mode.
 */
#include "warehouse/cards/quick_card.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/changes/change_register.h"
#include "library/screen/frame.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/cards/card_write.h"
#include "warehouse/cards/product_index_check.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using xbase::Value;

// An argument of KCDOPN that presets a buffer of a new card.
struct Preset {
  // The position in the call, counted from 0.
  std::size_t argument;
  const char* buffer;
  bool onlyFilled;  // an empty text leaves the default
};
constexpr Preset kPresets[] = {
    {2, "R_NAZWA", false},    {3, "R_NAZWA1", false},   {4, "R_JEDNMIARY", false}, {5, "R_SWW_KU", false},
    {6, "R_K_VAT", false},    {9, "R_RODZT", true},     {10, "R_SIGP", true},      {11, "R_DOSTAWCA", true},
    {12, "R_VATOO", false},   {13, "R_WSK_MPP", false}, {14, "R_UWAGI_SK", false}, {15, "R_KODCN", false},
    {16, "R_GTU", false},
};
// These two stay out of the table: the rate has to be set after the rate lookup, and the remember
// flag fills no buffer.
constexpr std::size_t kVatRateArgument = 7, kRememberArgument = 8;

// The buffers a written card leaves as the defaults of the next one.
constexpr const char* kRemembered[] = {
    "R_NAZWA",  "R_NAZWA1",  "R_JEDNMIARY", "R_RODZT",   "R_K_POB",    "R_K_VAT",   "R_SWW_KU",  "R_DATAPOCZ",
    "R_JM2",    "R_PRZEL2",  "R_JM3",       "R_PRZEL3",  "R_KONTOMAT", "R_ZLOZONY", "R_UWAGI",   "R_TOWAR",
    "R_STANMIN", "R_STANMAX", "R_CENAAKT",  "R_CENAZA",  "R_CENAHB",   "R_CENAH",   "R_CENAD",   "R_CENAM",
    "R_K_MAD",  "R_K_MAH",   "R_K_MAM",     "R_SIGP",    "R_DOSTAWCA", "R_VATOO",   "R_WSK_MPP", "R_UWAGI_SK",
    "R_KODCN",  "R_GTU",
};

// The values of the last card written with the remember flag.
struct QuickCardMemory {
  explicit QuickCardMemory(xbase::Context&) {}
  std::map<std::string, Value, std::less<>> values;
};

QuickCardMemory& memory() { return xbase::context().extension<QuickCardMemory>(); }

// An argument left out and one passed as nil are treated alike: both give a null pointer, and the
// default stays.
const Value* argument(xbase::Args& a, std::size_t n) { return n < a.size() && !a[n].isNil() ? &a[n] : nullptr; }

// The text padded to the product field of the buffer (R_ + field name).
Value fitted(table::Table& products, std::string_view buffer, const Value& v) {
  if (!v.isText()) return v;
  // Drops the "R_" prefix, so "R_NAZWA" takes the width of the field NAZWA; a buffer name without
  // the two leading characters would give a wrong field.
  const std::string field(buffer.substr(2));
  return Value(paddedTo(products, field == "JM2" || field == "JM3" ? "JEDNMIARY" : field, v.str()));
}

// The buffers of a new card: blanks and defaults, the remembered values,
// then the ones the caller gave.
void presetNewCard(table::Table& products, xbase::Args& a, const std::string& index, bool remember) {
  blankCardBuffers(false);
  setValue("R_SWW", Value(paddedTo(products, "SWW", index)));
  setValue("R_ZMCEN", Value("11111"));
  setValue("R_WSK_OP", Value(false));
  setValue("R_VATOO", Value(false));
  setValue("R_WSK_MPP", Value(false));
  // Remembered values may replace the defaults above, such as R_VATOO and R_WSK_MPP, but not the
  // index, since R_SWW is not among the remembered buffers.
  if (remember)
    for (const auto& [buffer, value] : memory().values) setValue(buffer, value);
  for (const Preset& p : kPresets) {
    const Value* given = argument(a, p.argument);
    // A blank text in argument 10 leaves R_SIGP as it was, while a blank text in argument 2
    // empties R_NAZWA, even over a remembered name.
    if (given == nullptr || (p.onlyFilled && given->isText() && catalogue::trimmed(given->str()).empty())) continue;
    setValue(p.buffer, fitted(products, p.buffer, *given));
  }
  lookUpRates();
  // Set after lookUpRates(), so the caller's rate, or 0 without one, stands whatever the lookup
  // left in this buffer.
  if (const Value* rate = argument(a, kVatRateArgument)) setValue("R_STOPAV", *rate);
  else setValue("R_STOPAV", Value(0));
}

// The buffers into the product card: a new record (its index checked
// again once written) or the locked record in hand; under the change
// register. False when nothing was written.
bool writeQuickCard(table::Table& products, bool adding) {
  // The append and lock calls below name no table and work on the current area, so the products
  // area must be selected first.
  const table::AreaSelection in(workAreas(), products.area());
  if (adding) {
    // The index is read from the buffer and not from the argument, so the check covers what the
    // form left there.
    if (!productIndexFree(textValue("R_SWW")) || !catalogue::appendLockedRecord(true, true)) return false;
  } else if (!catalogue::lockCurrentRecord(true, false, true)) {
    return false;
  }
  const std::uint32_t recno = products.recno();
  const char operation = adding ? 'D' : 'A';
  changes::ChangeRegister& changes = changes::changeRegister();
  changes::Snapshot before;
  // Must come before the buffers are written, so that the snapshot holds the values from before
  // the change.
  changes.start(before, operation);
  writeProductBuffers(products, adding);
  if (adding) {
    if (const int price = products.layout().find("CENAAKT"); price >= 0) products.setField(price, Value(numberValue("R_CENAAKT")));
    // Another workstation can add the same index between the check above and this write, so it is
    // looked for again now that the record carries it. On a duplicate the new record is dropped
    // and unlocked, and the function leaves before anything is recorded in the change register.
    if (duplicateHeld(products, 1, fieldText(products, "SWW"), DuplicateOf::Any)) {
      dropDuplicate(products, "Próba dopisania duplikatu");
      products.unlockRecord(recno);
      return false;
    }
  }
  products.flush();
  changes::ChangeList changed;
  changes.end(before, changed);
  changes.record(changed, operation);
  products.unlockRecord(recno);
  return true;
}

bool quickProductCard(xbase::Args& a) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  // Anything except "A", including no argument, means a new card.
  const bool adding = catalogue::trimmed(std::string(argument(a, 0) ? a[0].strOr("D") : "D")) != "A";
  const bool remember = argument(a, kRememberArgument) != nullptr && a[kRememberArgument].logicalOr(false);
  catalogue::TableUse products(kProductsTable, "");
  // An update works on the record the product table already stands on, so standing past the end is
  // refused.
  if (!products || (!adding && products->eof())) return false;
  // In update mode the index comes from the record, and argument 1 is ignored.
  const std::string index =
      catalogue::trimmed(adding ? std::string(argument(a, 1) ? a[1].strOr("") : "") : fieldText(*products, "SWW"));
  if (const std::optional<std::string> refusal = indexCharacterRefusal(index)) {
    catalogue::ask(*refusal, {});
    return false;
  }
  if (index.empty()) return false;
  catalogue::TableUse rates(kRateCodesTable, "");
  if (!rates) return false;
  const table::SavedAreaState area(workAreas());
  const KeptPosition position(*products);
  const console::ScreenRegionGuard screen(console->screen(), console::Screen::kFull);
  // Private variables belong to the routine that declares them, so this scope must be open before
  // the buffers are declared; they go with it on each way out.
  const xbase::Routine routine("KCDOPN");
  declarePrivateCardBuffers();
  setValue("AKC", Value("KC"));
  setValue("NZ", Value("KC"));
  setValue("F", Value(adding ? "D" : "A"));
  setValue("R_WYR", Value("M"));
  if (adding) presetNewCard(*products, a, index, remember);
  else prepareCardBuffers(false);
  screen::drawHeader(*console, polish(adding ? "DOPISANIE NOWEGO INDEKSU" : "AKTUALIZACJA INDEKSU"), "");
  // A form that was left stops here, before any record is locked or appended.
  if (!readQuickProductForm(*console, adding) || !writeQuickCard(*products, adding)) return false;
  // The buffers are still alive here and would be gone after the return. A form left or a write
  // refused never gets this far, so the earlier remembered values stay.
  if (remember)
    for (const char* buffer : kRemembered)
      if (const Value* v = sessionValue(buffer)) memory().values[buffer] = *v;
  return true;
}

// AKT_PROD: the quick form over the product card of the position the
// register stands on (its record in the current work area).
void updateProductOfPosition() {
  table::Table* position = workAreas().currentTable();
  if (!userRight(4) || position == nullptr || position->eof()) return;
  const std::string index = catalogue::trimmed(fieldText(*position, "SWW"));
  catalogue::TableUse products(kProductsTable, "");
  if (!products) return;
  // Kept before the order is changed and the record sought, so the product table returns to its
  // place after the form.
  const KeptPosition kept(*products);
  products->setOrder(1);
  if (index.empty() || !products->seek(Value(paddedTo(*products, "SWW", index)), false, false)) {
    catalogue::ask(polish("Brak towaru w Kartotece Produktów"), {});
    return;
  }
  // quickProductCard() edits the record found by the seek above; what it needs from these
  // arguments is the mode "A".
  xbase::ValueList args{Value("A"), Value(index)};
  xbase::Args call(args);
  quickProductCard(call);
}

}  // namespace

void registerQuickCardFunctions(xbase::FunctionTable& table) {
  table.add("KCDOPN", [](xbase::Args& a) { return Value(quickProductCard(a)); }, xbase::Reach::Program);
  table.add("AKT_PROD", [](xbase::Args&) {
    updateProductOfPosition();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
