/*
 * Runs full-width pick lists over the stock cards or the products and turns the chosen record into
 * a ProductChoice. `chooseProduct` asks for the source and then loops: each run opens its table,
 * sets an order and a scope, and reports a choice, Tab or an end without choice. Tab changes one
 * remembered setting and the list is built again; any other result leaves the loop. The source,
 * the product order, the stock filter and the last chosen index live in ListMemory, so a later
 * call starts from them.
 */
#include "warehouse/documents/lookups/product_lists.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/orders_kept.h"
#include "library/catalogue/temporary_names.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "platform/native/file_names.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/lookups/table_lists.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// Numbers of the stock-card table's own orders. The scope and start keys built in `runStockCards`
// must match them: warehouse first for 1 and 3, index first for 2.
constexpr int kByWarehouseAndIndex = 1, kByIndexAndWarehouse = 2, kAvailableByWarehouse = 3;
// Results of `screen::pickList`; kTabPressed is handed to it as `tabResult`, so it must differ
// from kChosen and from the 0 of a list ended without a choice.
constexpr int kChosen = 1, kTabPressed = 3;
constexpr console::Rect kListRect{11, 0, 22, 79};

// What the lookups remember while the module runs.
struct ListMemory {
  explicit ListMemory(xbase::Context&) {}
  bool stockCards = true;    // the last source answer
  bool availableOnly = false;
  int productOrder = 1;
  std::string lastIndex;
};

// The one instance belongs to the xBase context, so every call in that context shares and changes
// the same answers.
ListMemory& memory() { return xbase::context().extension<ListMemory>(); }

std::string amount(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%11.3f", value);
  return text;
}

// Reservations lower the stock, expected deliveries and receipts raise it, and the result never
// goes below 0: stock 10 with 4 reserved for issues and 2 in deliveries gives 8, while 15 reserved
// gives 0, not -3.
double available(const cards::StockCard& c) {
  const cards::Reservations& r = c.reserved;
  return std::max(0.0, c.stock - r.issues - r.invoices - r.other - r.production - r.contracts + r.deliveries +
                           r.receipts);
}

// Each row is exactly 80 characters, the width of kListRect, so the highlight spans the line and a
// shorter text leaves nothing of the row painted there before.
void writeRow(console::Console& console, int row, const std::string& text, bool highlighted) {
  console.screen().write(row, kListRect.left, catalogue::padded(text, 80).substr(0, 80),
                         screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
}

// Keeps the product table open for as long as the list runs, so painting a row costs one seek, not
// an opening. `records_` works on the table held by `use_` and is declared after it, so that it is
// destroyed first. When the table cannot be opened, `records_` stays empty and `find` gives none.
class ProductNames {
 public:
  ProductNames() : use_(cards::kProductsTable, "") {
    if (use_) records_.emplace(*use_);
  }
  std::optional<cards::ProductCard> find(const std::string& index) {
    if (!records_) return std::nullopt;
    const auto held = records_->seek(1, index);
    // The index is compared again, so that a record the seek returns for another index is not
    // taken for the product.
    if (!held || held->record.index != index) return std::nullopt;
    return held->record;
  }

 private:
  catalogue::TableUse use_;
  std::optional<catalogue::TableRecords<cards::ProductCard>> records_;
};

// A card without a product record is still a valid choice: the index and warehouse are filled and
// both names stay empty.
ProductChoice choiceOf(const std::string& index, const std::string& warehouse, ProductNames& names) {
  ProductChoice choice{index, "", "", warehouse};
  if (const auto product = names.find(index)) {
    choice.name = product->name;
    choice.secondName = product->secondName;
  }
  return choice;
}

// One run of the stock-card list: the choice, Tab, or Esc.
int runStockCards(console::Console& console, const ProductListCall& call, bool availableOnly,
                  std::optional<ProductChoice>& chosen) {
  catalogue::TableUse use(cards::kStockCardsTable, "");
  // 0 reads as an end without a choice, so the loop of `chooseProduct` stops instead of trying the
  // table again.
  if (!use) return 0;
  table::Table& t = *use;
  catalogue::OrdersKept orders(t);
  catalogue::RecordMap<cards::StockCard> map(t.layout());
  ProductNames names;
  const bool oneWarehouse = !trimmed(call.warehouse).empty();
  const int order = !oneWarehouse ? kByIndexAndWarehouse : availableOnly ? kAvailableByWarehouse : kByWarehouseAndIndex;
  // Without a warehouse a user limited to some warehouses sees only
  // theirs: the list runs on an order holding only their cards.
  std::optional<FilteredOrder> limited;
  if (!oneWarehouse && (!userHasRight(2) || availableOnly)) {
    // Access is worked out once per warehouse and remembered here, since the test runs for card
    // after card while the order is built.
    std::map<std::string, bool, std::less<>> admitted;
    limited.emplace(t, "SWW+MAGAZYN", [&t, &map, admitted, availableOnly]() mutable {
      const cards::StockCard c = map.read(t);
      auto known = admitted.find(c.warehouse);
      if (known == admitted.end())
        known = admitted.emplace(c.warehouse, userMayUseWarehouse("M" + c.warehouse, false)).first;
      // The stock test is needed here because the order of available cards is used only with a
      // given warehouse.
      return known->second && (!availableOnly || available(c) > 0);
    });
  }
  // A temporary order already controls the table when `limited` is set; choosing another here
  // would lose its filter.
  if (!limited) t.setOrder(std::min(order, t.orderCount()));
  const std::string scopePrefix = (oneWarehouse ? call.warehouse : std::string()) + call.prefix;
  // With a warehouse and no typed index the list opens at the last card chosen, yet still covers
  // the whole warehouse: for warehouse "01" and last index "AB12" the start is "01AB12" and the
  // scope "01". A typed prefix sets both.
  const std::string start = call.prefix.empty() && oneWarehouse ? call.warehouse + memory().lastIndex : scopePrefix;
  screen::RecordScope scope(t, scopePrefix);
  t.seek(Value(start), true, false);
  screen::PickListOptions options;
  options.rect = kListRect;
  options.startRow = 0;
  options.framed = false;
  options.search = true;
  options.searchLength = oneWarehouse ? static_cast<int>(map.read(t).index.size()) : 40;
  options.searchAsTyped = textValue("MKCPICIND").find('!') == std::string::npos;
  options.tabResult = kTabPressed;
  options.heading = polish(oneWarehouse ? "Indeks          Nazwa                          J.M.  Do wydania      Ilość"
                                        : "Indeks          Mag.Nazwa                      J.M.  Do wydania      Ilość");
  console.screen().write(2, 0, polish("Enter-przen.,Esc-rezygn.,Tab-stan=/>0,Sh+Tab-zmiana podp."),
                         screen::roleAttr(screen::role::Normal));
  console.screen().write(8, 0,
                         polish("  Podpowiedź z Kartoteki Magazynowej ") + call.warehouse +
                             (availableOnly ? " stany>0  " : " wszystkie"),
                         screen::roleAttr(screen::role::Normal));
  options.paint = [&](int row, char, bool highlighted) {
    const cards::StockCard c = map.read(t);
    const auto product = names.find(c.index);
    // A missing product gives 30 spaces, so the unit and amount columns stay in line with the
    // heading.
    const std::string name = product ? product->name.substr(0, 30) : std::string(30, ' ');
    writeRow(console, row,
             c.index + " " + (oneWarehouse ? std::string() : c.warehouse + " ") + name + " " +
                 catalogue::padded(c.unitOfMeasure, 5) + amount(available(c)) + amount(c.stock),
             highlighted);
  };
  const int result = screen::pickList(console, scope, options);
  if (result == kChosen) {
    // The chosen card is read before the function returns, while the table still stands on it.
    // After Esc or Tab neither `chosen` nor the last index changes.
    const cards::StockCard c = map.read(t);
    chosen = choiceOf(c.index, c.warehouse, names);
    memory().lastIndex = c.index;
  }
  return result;
}

// One run of the product list in the remembered order.
int runProducts(console::Console& console, const ProductListCall& call, std::optional<ProductChoice>& chosen) {
  catalogue::TableUse use(cards::kProductsTable, "");
  if (!use) return 0;
  table::Table& t = *use;
  catalogue::OrdersKept orders(t);
  catalogue::RecordMap<cards::ProductCard> map(t.layout());
  // The remembered order runs from 1 to 3 and the cap by `orderCount` can only lower it, which
  // keeps `order - 1` within kOrderNames below.
  const int order = std::min(memory().productOrder, t.orderCount());
  t.setOrder(order);
  // Only the index order can be limited to the typed text. In the other two the whole table is
  // listed, and the same text merely sets where the list starts.
  const std::string prefix = order == 1 ? call.prefix : std::string();
  screen::RecordScope scope(t, prefix);
  t.seek(Value(call.prefix), true, false);
  static constexpr const char* kOrderNames[] = {"Indeksu           ", "Nazwy             ", "Indeksu producenta"};
  console.screen().write(2, 0, polish("Enter-przeniesienie, Esc-rezygnacja, Tab-kolejność, Sh+Tab-zmiana podpowiedzi"),
                         screen::roleAttr(screen::role::Normal));
  console.screen().write(8, 0, polish("  Podpowiedź z Kartoteki Produktów wg ") + kOrderNames[order - 1],
                         screen::roleAttr(screen::role::Normal));
  screen::PickListOptions options;
  options.rect = kListRect;
  options.framed = false;
  options.search = true;
  options.searchLength = order == 1 ? 20 : 40;
  options.tabResult = kTabPressed;
  options.heading = polish("Indeks          Nazwa                          J.M.   Il.w KP");
  options.paint = [&](int row, char, bool highlighted) {
    const cards::ProductCard p = map.read(t);
    writeRow(console, row, p.index + " " + p.name.substr(0, std::min<std::size_t>(30, p.name.size())) + " " +
                               catalogue::padded(p.unitOfMeasure, 5) + amount(p.stock), highlighted);
  };
  const int result = screen::pickList(console, scope, options);
  if (result == kChosen) {
    const cards::ProductCard p = map.read(t);
    // The warehouse stays empty, as a product record is not tied to one; callers can tell the two
    // sources apart by it.
    chosen = ProductChoice{p.index, p.name, p.secondName, ""};
  }
  return result;
}

// "Wybierz rodzaj podpowiedzi": true for the stock cards; none after Esc.
std::optional<bool> askSource(console::Console& console) {
  const int answer = screen::buttonDialog(console, polish("Wybierz rodzaj podpowiedzi"),
                                          {{"Kartoteka Magazynowa", true, 1}, {polish("Kartoteka Produktów"), true, 2}},
                                          memory().stockCards ? 1 : 2, {});
  // Esc leaves the remembered source untouched, so the next dialog preselects the same button.
  if (answer == 0) return std::nullopt;
  memory().stockCards = answer == 1;
  return memory().stockCards;
}

}  // namespace

// Runs the list a single time, so Tab ends it with nothing chosen; switching between all cards and
// those in stock is done only by the loop of `chooseProduct`.
std::optional<ProductChoice> chooseStockCard(const ProductListCall& call, bool availableOnly) {
  console::Console* console = console::currentConsole();
  if (!console) return std::nullopt;
  const console::ScreenRegionGuard screen(console->screen(), console::Screen::kFull);
  const TabKeysToTheList tabKeys;
  std::optional<ProductChoice> chosen;
  runStockCards(*console, call, availableOnly, chosen);
  return chosen;
}

std::optional<ProductChoice> chooseProduct(const ProductListCall& call) {
  console::Console* console = console::currentConsole();
  if (!console) return std::nullopt;
  // Set before the source dialog, so the form's lookup keys are already off while it is shown.
  const TabKeysToTheList tabKeys;
  // Only Esc matters here; the answer itself is read from `memory()` in the loop.
  if (!askSource(*console)) return std::nullopt;
  // The lists write their legend and title over the caller's screen.
  const console::ScreenRegionGuard screen(console->screen(), console::Screen::kFull);
  std::optional<ProductChoice> chosen;
  for (;;) {
    const int result = memory().stockCards ? runStockCards(*console, call, memory().availableOnly, chosen)
                                           : runProducts(*console, call, chosen);
    if (result != kTabPressed) return chosen;
    if (memory().stockCards) memory().availableOnly = !memory().availableOnly;
    else memory().productOrder = memory().productOrder % 3 + 1;
  }
}

}  // namespace gm::documents
