/*
 * Finds cards in two ways: from an index typed into a short form, which moves the register's own
 * table onto the card, and from a search dialog over the stock cards, which answers whether one
 * was chosen. The form's values pass through the memvars R_SWW and R_MAGAZYN, the dialog's through
 * local values that its fields write into. Both need a current console and the table open under
 * its alias. The dialog's last values stay in the program context, so a later lookup can offer
 * them again.
 */
#include "warehouse/cards/card_search.h"

#include <memory>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/search_dialog.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/cards/key_views_list.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;
namespace key = console::key;

// The text up to its first blank (after leading blanks are dropped).
std::string prefixOf(const std::string& text) {
  // An inner blank cuts the text too: "AB 12" gives "AB". Without a blank, find returns npos and
  // substr takes the whole text; a blank text gives an empty prefix.
  const std::string t = trimmed(text);
  return t.substr(0, t.find(' '));
}

// The last values of the stock-card search list.
struct RememberedSearch {
  explicit RememberedSearch(xbase::Context&) {}
  std::string warehouse, index, location, remarks;
  int order = 1;
};

// Tab, Ctrl+F1 and Alt+F1 do nothing for the scope's life.
class LookupKeysOff {
 public:
  explicit LookupKeysOff(console::Keyboard& keyboard) {
    for (int code : {key::Tab, key::ctrlF(1), key::altF(1)})
      off_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, code, nullptr));
  }

 private:
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> off_;
};

std::unique_ptr<screen::FormField> searchField(int row, xbase::Value& variable, std::string name, std::string picture,
                                               std::string prompt) {
  // The Get writes into the caller's variable, so that variable must outlive the field.
  auto field = std::make_unique<screen::FormField>(
      std::make_unique<console::Get>(row, 0, console::bindTo(variable), std::move(name), std::move(picture)));
  field->prompt = std::move(prompt);
  return field;
}

screen::SearchDescriptor descriptor(const char* expression, int order, double weight) {
  screen::SearchDescriptor d;
  d.keyExpression = expression;
  d.fieldExpression = expression;
  d.order = order;
  d.weight = weight;
  return d;
}

void offerLookupStyleChange() {
  // PODPZMIEN is called by name below, so the question is put only when that function is
  // registered.
  if (intValue("MKCJAKTAB") != 3 || xbase::functions().find("PODPZMIEN") == nullptr) return;
  if (catalogue::ask(polish("Zmiana systemu podpowiedzi"), {polish("Zmień"), "Rezygnacja"}) == 1)
    xbase::functions().call("PODPZMIEN", xbase::ValueList{});
}

}  // namespace

// A missing console or table, an abandoned form and a failed search all end in the same true, so a
// caller learns the outcome from the table's record, not from the answer.
bool searchCard() {
  console::Console* console = console::currentConsole();
  const bool products = registerTable() == CardTable::Products;
  table::Table* cards = tableOfAlias(products ? "KC" : "KM");
  if (console == nullptr || cards == nullptr) return true;
  // Taken before any seek, since a failed one leaves the table at its end.
  const std::uint32_t remembered = cards->recno();
  setValue("R_SWW", Value(std::string(static_cast<std::size_t>(intValue("DL_S", 20)), ' ')));
  xbase::context().memvars.declarePrivate("A_CENA", Value(0));
  CardForm form;
  if (!products) {
    setValue("R_MAGAZYN", Value(std::string(static_cast<std::size_t>(intValue("DL_MG", 3)), ' ')));
    form.field(layout::kIndexRow, layout::kWarehouseCol, "R_MAGAZYN", textValue("MEMPICMAG"),
               [] { return checkWarehouseCodeIn("R_MAGAZYN"); });
  }
  form.field(layout::kIndexRow, products ? layout::kIndexCol : layout::kCardIndexCol, "R_SWW", textValue("MKCPICIND"));
  if (!form.read(*console)) return true;
  // The form leaves R_SWW padded to its full width; sought with those blanks it would match only
  // that exact index, not the longer ones it begins.
  const std::string index = prefixOf(textValue("R_SWW"));
  const std::string warehouse = products ? std::string() : textValue("R_MAGAZYN");
  // Only a product needs an index here: a stock card with a warehouse and no index is sought by
  // the warehouse alone.
  if (products && index.empty()) return true;
  // Without a warehouse the key of order 1 cannot be built, so order 2, which begins with the
  // index, finds the card in whichever warehouse comes first.
  if (!products && trimmed(warehouse).empty()) {
    cards->setOrder(2);
    cards->seek(Value(index));
    if (!cards->eof()) setValue("R_MAGAZYN", Value(fieldText(*cards, "MAGAZYN")));
    // The record number carries the find over to order 1; after a failed seek the table stays at
    // its end for the test below.
    const std::uint32_t found = cards->recno();
    cards->setOrder(1);
    if (!cards->eof()) cards->goTo(found);
  } else {
    cards->setOrder(1);
    // The warehouse is filled to its field's width so that the index starts at its place in the
    // key: in a field of 3, "A" and "12" make "A  12", not "A12".
    cards->seek(Value(products ? index : paddedTo(*cards, "MAGAZYN", warehouse) + index));
  }
  if (cards->eof()) {
    catalogue::ask("Brak pozycji", {});
    cards->goTo(remembered);
  }
  return true;
}

bool searchStockCardList(bool fromLookup) {
  console::Console* console = console::currentConsole();
  table::Table* cards = tableOfAlias("KM");
  if (console == nullptr || cards == nullptr) return false;
  RememberedSearch& last = xbase::context().extension<RememberedSearch>();
  // Remembered text is offered only to a lookup; other calls start with blanks. The width matters
  // either way, as it gives the field its room: "A1" at width 6 gets four blanks.
  const auto start = [&](const std::string& remembered, std::size_t width) {
    return Value(fromLookup && !trimmed(remembered).empty() ? catalogue::padded(remembered, width) : std::string(width, ' '));
  };
  Value warehouse = start(last.warehouse, 3), index = start(last.index, static_cast<std::size_t>(intValue("DL_S", 20)));
  Value location = start(last.location, 6), remarks = start(last.remarks, 30);
  // The dialog call holds bare pointers to these fields, so they must live until it returns.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  owned.push_back(searchField(0, warehouse, "MAGAZYN", "@!", "Magazyn       :"));
  // Rewrites the code in its aligned form and accepts it whatever it is; it does not check that
  // the warehouse exists.
  owned.back()->get->setValid([](console::Get& get) {
    get.setValue(Value(alignedWarehouseCode(get.value().strOr(""))));
    return true;
  });
  owned.push_back(searchField(1, index, "SWW", "@!", "Indeks        :"));
  owned.push_back(searchField(2, location, "LOKALIZ", "@!", "Lokalizacja   :"));
  owned.push_back(searchField(3, remarks, "UWAGI", "", "Uwagi         :"));
  screen::SearchDialogCall call;
  for (const auto& f : owned) call.fields.push_back(f.get());
  // In the order of the fields above. MAGAZYN and SWW name the table orders that begin with them;
  // LOKALIZ and UWAGI have order 0 and no weight.
  call.descriptors = {descriptor("MAGAZYN", 1, 0.5), descriptor("SWW", 2, 0.5), descriptor("LOKALIZ", 0, 0),
                      descriptor("UWAGI", 0, 0)};
  call.sortLabels = {"Magazyn", "Indeks", "Magazyn >0", "Indeks >0"};
  call.sortKeys = {"MAGAZYN+SWW", "SWW+MAGAZYN", "MAGAZYN+SWW", "SWW+MAGAZYN"};
  const std::string picture = textValue("MEMIL");
  // "Do wydania" never goes below zero: stock 10 with REZFA 4 and REZWZ 8 comes to -2 and shows 0,
  // while a REZPZ of 5 would raise it to 3.
  call.columns = {{"Mag", Value("MAGAZYN"), "", false, 0},
                  {"Indeks", Value("SWW"), "", false, 0},
                  {"Do wydania", Value("MAX(0,STANAKT-REZFA-REZWZ-REZIN-REZPROD-REZUM+REZFD+REZPZ)"), picture, false, 0},
                  {polish("Ilość"), Value("STANAKT"), picture, false, 0},
                  {"Lokal.", Value("LOKALIZ"), "", false, 0},
                  {"Uwagi", Value("UWAGI"), "", false, 0}};
  call.area = Value("KM");
  call.extraCondition = usersWarehouseCondition();
  call.sortOrder = fromLookup ? last.order : 1;
  screen::SearchDialogResult result;
  {
    // The inner block gives the keys back before the question about the lookup style can be asked.
    const LookupKeysOff off(console->keyboard());
    result = screen::searchDialog(*console, call);
  }
  // Kept after a cancelled search too, and after calls that did not come from a lookup.
  last.warehouse = warehouse.strOr("");
  last.index = index.strOr("");
  last.location = location.strOr("");
  last.remarks = remarks.strOr("");
  last.order = result.sortOrder;
  if (!result.confirmed && console->keyboard().lastKey() == key::Esc) offerLookupStyleChange();
  return result.confirmed;
}

void registerCardSearchFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("KASZUK", [](Args&) { return Value(searchCard()); }, Reach::Program);
  table.add("KASZUKKM", [](Args& a) { return Value(searchStockCardList(a[0].logicalOr(false))); }, Reach::Program);
  // Works on the field being edited, whichever it is, and still answers true when there is none.
  table.add("F_SZUMG", [](Args& a) {
    if (screen::FormField* field = screen::activeField())
      field->get->setValue(Value(alignedWarehouseCode(field->get->value().strOr(""))));
    (void)a;
    return Value(true);
  }, Reach::Program);
  table.add("SZUKCZN", [](Args&) {
    searchByNameFragment();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::cards
