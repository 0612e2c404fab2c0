#include "warehouse/documents/lookups/product_searches.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_search.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/lookup_system.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

// The last source answer, kept while the module runs.
struct SearchSource {
  explicit SearchSource(xbase::Context&) {}
  bool products = true;
};

// True for the product cards; none after Esc.
std::optional<bool> askSource(console::Console& console) {
  SearchSource& source = xbase::context().extension<SearchSource>();
  const int answer = screen::buttonDialog(console, polish("Wybierz rodzaj podpowiedzi"),
                                          {{polish("Kartoteka Produktów"), true, 1}, {"Kartoteka Magazynowa", true, 2}},
                                          source.products ? 1 : 2, {});
  if (answer == 0) return std::nullopt;
  source.products = answer == 1;
  return source.products;
}

// The product search (KASZUKKC0, its last values offered again); the
// table, held open here, stays on the product found - unless it is the
// current area, whose record the search puts back: opening it here leaves
// the caller's area current.
std::optional<ProductChoice> searchedProduct(console::Console& console) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const int callerArea = areas.current();
  catalogue::TableUse products(cards::kProductsTable, "");
  const table::AreaSelection caller(areas, callerArea);
  if (!products || xbase::functions().find("KASZUKKC0") == nullptr) return std::nullopt;
  if (!xbase::functions().call("KASZUKKC0", xbase::ValueList{Value(true)}).logicalOr(false)) {
    if (console.keyboard().lastKey() == console::key::Esc) offerLookupSystemSwitch();
    return std::nullopt;
  }
  const cards::ProductCard found = catalogue::RecordMap<cards::ProductCard>(products->layout()).read(*products);
  return ProductChoice{found.index, found.name, found.secondName, ""};
}

// The stock-card search (KASZUKKM), which offers the switch itself.
std::optional<ProductChoice> searchedStockCard() {
  catalogue::TableUse stockCards(cards::kStockCardsTable, "");
  if (!stockCards || !cards::searchStockCardList(true)) return std::nullopt;
  const cards::StockCard found = catalogue::RecordMap<cards::StockCard>(stockCards->layout()).read(*stockCards);
  return ProductChoice{found.index, "", "", found.warehouse};
}

}  // namespace

std::optional<ProductChoice> searchProductOrCard() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  const std::optional<bool> products = askSource(*console);
  if (!products) return std::nullopt;
  return *products ? searchedProduct(*console) : searchedStockCard();
}

}  // namespace gm::documents
