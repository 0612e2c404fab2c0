/*
 * Finds products for the fields of forms, either by a search dialog with eight conditions or by a
 * pick list. Both write the result into a value that the caller owns. What was last typed, the
 * last sort order and the lookup style are kept in SearchMemory, attached to the xBase context, so
 * they last from one call to the next. The registered functions wrap these routines; KASZUKKC also
 * offers to change the style after Esc and binds the lookup keys again.
 */
#include "warehouse/admin/product_search.h"

#include <array>
#include <memory>
#include <span>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/lookup_keys.h"
#include "library/screen/pick_list.h"
#include "library/screen/search_dialog.h"
#include "platform/codepage/pl852.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using cards::textValue;
using xbase::Value;

// Sizes the field table, the values of the dialog and the remembered values alike. The last field
// is recognised by its position and gets the filter block.
constexpr int kFields = 8;

// Made by the context on demand, which is why the constructor takes one. The lists start in index
// order and in the list style.
struct SearchMemory {
  explicit SearchMemory(xbase::Context&) {}
  std::array<std::string, kFields> values;
  int order = 1;
  bool listStyle = true;
};

SearchMemory& memory() { return xbase::context().extension<SearchMemory>(); }

struct SearchField {
  const char* prompt;  // UTF-8
  const char* field;
  const char* picture;  // a name of a picture variable when it starts with "MKC"
  int width;
  int order;
  double weight;
};

// Width 0 stands for the index width held in the session value DL_S. "Nazwa zawiera" has to stay
// last, because searchProduct attaches nameContains to the last entry.
constexpr std::array<SearchField, kFields> kSearchFields{{
    {"Indeks           :", "KC->SWW", "MKCPICIND", 0, 1, 0.5},
    {"Nazwa (cz.1)     :", "UPPER(KC->NAZWA)", "@S40@!", 40, 2, 0.5},
    {"Ind.gł.producenta:", "KC->SIGP", "@!", 25, 3, 0.5},
    {"PKWiU            :", "KC->SWW_KU", "@X", 14, 0, 0},
    {"Rodzaj towaru    :", "KC->RODZT", "MKCPICRT", 10, 0, 0},
    {"Jedn. miary      :", "KC->JEDNMIARY", "MKCPICJM", 6, 0, 0},
    {"Dostawca         :", "KC->DOSTAWCA", "@!", 15, 0, 0},
    {"Nazwa zawiera    :", "KC->NAZWA", "@S40@!", 50, 0, 0},
}};

std::string pictureOf(const SearchField& f) {
  // A picture starting with "MKC" names a session value that holds the real picture; others, such
  // as "@!", are used as they stand.
  const std::string picture = f.picture;
  return picture.starts_with("MKC") ? textValue(picture) : picture;
}

// The block of "Nazwa zawiera": the names, upper case, hold the text.
Value nameContains() {
  return Value(xbase::nativeBlock([](std::span<Value> args) {
    const std::string wanted = args.empty() ? std::string() : trimmed(args[0].strOr(""));
    // An empty condition lets every product through.
    if (wanted.empty()) return Value(true);
    table::Table* products = cards::tableOfAlias("KC");
    if (products == nullptr) return Value(false);
    // Both name fields are searched as one text, and both sides are raised to upper case in code
    // page 852, so "śrub" finds "ŚRUBA M8".
    const std::string names = codepage::upper(cards::fieldText(*products, "NAZWA") + cards::fieldText(*products, "NAZWA1"));
    return Value(names.find(codepage::upper(wanted)) != std::string::npos);
  }));
}

void offerStyleChange() {
  // Only setting 3 leaves the choice to the user; under 1 and 2 listLookupStyle would put the
  // fixed style back.
  if (cards::intValue("MKCJAKTAB") != 3) return;
  if (catalogue::ask(polish("Zmiana systemu podpowiedzi"), {polish("Zmień"), "Rezygnacja"}) == 1)
    memory().listStyle = !memory().listStyle;
}

// A pick list of a table in an order, started at the value; the chosen
// record's field into the value.
void pickInto(Value& value, int tableNumber, int order, const std::string& heading, int searchLength, bool asTyped,
              const std::function<std::string(table::Table&)>& row, const char* taken) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse use(tableNumber, "");
  if (console == nullptr || !use) return;
  table::Table& t = *use;
  t.setOrder(order);
  // A soft seek: when the typed text is not a key, the list starts at the next higher one.
  t.seek(Value(trimmed(value.strOr(""))), true, false);
  screen::RecordScope scope(t, Value(), "");
  screen::PickListOptions options;
  options.rect = console::Rect{6, 2, 20, 77};
  options.heading = heading;
  options.search = true;
  options.searchLength = searchLength;
  options.searchAsTyped = asTyped;
  // The references captured here stay valid because pickList returns before this function does.
  options.paint = [&](int r, char, bool highlighted) {
    // 74 characters from column 3 end at column 76, inside the frame at 77.
    console->screen().write(r, 3, row(t).substr(0, 74),
                            screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
  };
  // A list left without a choice keeps the value as it was.
  if (screen::pickList(*console, scope, options) == 1) value = Value(cards::fieldText(t, taken));
}

}  // namespace

bool listLookupStyle() {
  // Settings 1 and 2 overwrite the remembered style at each call. Under any other setting, 3 being
  // the default, the remembered style stands, so a flip by PODPZMIEN lasts.
  const int setting = cards::intValue("MKCJAKTAB", 3);
  if (setting == 1) memory().listStyle = true;
  if (setting == 2) memory().listStyle = false;
  return memory().listStyle;
}

bool searchProduct(bool remember) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse products(cards::kProductsTable, "");
  if (console == nullptr || !products) return false;
  SearchMemory& last = memory();
  // The edit fields are bound to these elements, so the array has to outlive the dialog and its
  // elements must not move.
  std::array<Value, kFields> values;
  // Owns the fields while the call holds plain pointers to them. Growth of the vector moves the
  // owning pointers, not the fields, so the pointers in the call stay good.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  screen::SearchDialogCall call;
  const int indexWidth = cards::intValue("DL_S", 20);
  for (std::size_t i = 0; i < kFields; ++i) {
    const SearchField& f = kSearchFields[i];
    const std::size_t width = static_cast<std::size_t>(f.width > 0 ? f.width : indexWidth);
    // Each value is given its full width, since it sets the room for typing: with DL_S at 20, a
    // remembered "AB12" is offered with 16 blanks after it, and without a remembered text the
    // field is 20 blanks.
    values[i] = Value(remember && !trimmed(last.values[i]).empty() ? catalogue::padded(last.values[i], width)
                                                                  : std::string(width, ' '));
    owned.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        static_cast<int>(i), 0, console::bindTo(values[i]), std::string("SZ") + std::to_string(i), pictureOf(f))));
    owned.back()->prompt = polish(f.prompt);
    call.fields.push_back(owned.back().get());
    screen::SearchDescriptor d;
    d.keyExpression = d.fieldExpression = f.field;
    d.order = f.order;
    d.weight = f.weight;
    // The last condition is tested by the block on each record, not by a key expression alone.
    if (i + 1 == kFields) d.filter = nameContains();
    call.descriptors.push_back(d);
  }
  // Labels and keys are paired by position, so an entry added to one list needs its partner in the
  // other.
  call.sortLabels = {"Indeks", "Nazwa", "Ind.producenta", "Dostawca"};
  call.sortKeys = {"KC->SWW", "UPPER(KC->NAZWA)", "KC->SIGP", "KC->DOSTAWCA"};
  call.columns = {{"Indeks", Value("SWW"), "", false, 0},
                  {polish("Ilość"), Value("STANAKT"), textValue("MEMIL"), false, cards::intValue("DL_I", 13)},
                  {"Nazwa", Value("NAZWA"), "", false, 0},
                  {"Dostawca", Value("DOSTAWCA"), "", false, 0},
                  {polish("Ind.gł.producenta"), Value("SIGP"), "", false, 0},
                  {"PKWiU", Value("SWW_KU"), "", false, 0},
                  {"Rodzaj towaru", Value("RODZT"), "", false, 0},
                  {"JM", Value("JEDNMIARY"), "", false, 0},
                  {"Nazwa zawiera", Value("NAZWA1"), "", false, 0}};
  call.area = Value("KC");
  call.sortOrder = remember ? last.order : 1;
  // The column and key expressions name fields of the products, so their area is selected for the
  // length of the dialog.
  const table::AreaSelection in(cards::workAreas(), products->area());
  const screen::SearchDialogResult result = screen::searchDialog(*console, call);
  // Stored even when the dialog was left without a choice, so the next call with `remember` offers
  // what was typed. The last text is trimmed and padded to 80 and is fitted to its width of 50
  // when offered again.
  for (std::size_t i = 0; i < kFields; ++i)
    last.values[i] = i + 1 == kFields ? catalogue::padded(trimmed(values[i].strOr("")), 80) : std::string(values[i].strOr(""));
  last.order = result.sortOrder;
  return result.confirmed;
}

void registerProductSearchFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("KASZUKKC0", [](Args& a) { return Value(searchProduct(a[0].logicalOr(false))); }, Reach::Program);
  table.add("KASZUKKC", [](Args& a) {
    const bool confirmed = searchProduct(a[0].logicalOr(false));
    console::Console* console = console::currentConsole();
    // The last key separates leaving by Esc from other ways of ending without a product; it is
    // read before the question can take further keys.
    if (!confirmed && console != nullptr && console->keyboard().lastKey() == console::key::Esc) offerStyleChange();
    if (console != nullptr) screen::bindLookupKeys(console->keyboard());
    return Value(confirmed);
  }, Reach::Program);
  table.add("PODPJAK", [](Args&) { return Value(listLookupStyle()); }, Reach::Program);
  table.add("PODPZMIEN", [](Args&) {
    // Starts from listLookupStyle, so a fixed setting is applied before the flip.
    memory().listStyle = !listLookupStyle();
    return Value(memory().listStyle);
  }, Reach::Program);
  table.add("PODPKC", [](Args& a) {
    Value value = a[0];
    const int width = cards::intValue("DL_S", 20);
    pickInto(value, cards::kProductsTable, 1, catalogue::padded("Sww", static_cast<std::size_t>(width)) + " Nazwa", width,
             false, [](table::Table& t) { return cards::fieldText(t, "SWW") + " " + cards::fieldText(t, "NAZWA"); }, "SWW");
    // The choice is made on a copy and written back only if the caller passed an argument.
    if (a.size() > 0) a.ref(0) = value;
    return Value();
  }, Reach::Program);
  table.add("PODPKR", [](Args& a) {
    Value value = a[0];
    // Order 2 of the barcode table is used, and the barcode, not the index shown beside it, goes
    // into the value.
    pickInto(value, cards::kBarcodesTable, 2, catalogue::padded("Kod kreskowy", 13) + " Sww", 13, true,
             [](table::Table& t) { return cards::fieldText(t, "KODPASKOWY") + " " + cards::fieldText(t, "SWW"); },
             "KODPASKOWY");
    if (a.size() > 0) a.ref(0) = value;
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
