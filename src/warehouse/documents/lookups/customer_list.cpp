/*
 * Lets the user pick a customer and returns the trimmed symbol, or nothing when the lookup is not
 * offered or is left without a choice. chooseCustomer() goes either to the customer search or to a
 * pick list that is run again in another order each time Tab is pressed. The symbol order in use
 * is kept in the context, so a document kind with no order of its own gets the one used last.
 */
#include "warehouse/documents/lookups/customer_list.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/orders_kept.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_search.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/lookup_system.h"
#include "warehouse/documents/lookups/table_lists.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::trimmed;

constexpr int kByTown = 2, kByTaxNumber = 6, kTabPressed = 3;

// The symbol order Tab comes back to, kept while the module runs.
struct CustomerListMemory {
  explicit CustomerListMemory(xbase::Context&) {}
  int symbolOrder = 3;
};

std::string title(int order) {
  const std::string text = "Klienci wg " + std::string(order == kByTown         ? "miasta  (TAB-wg NIP/symbolu)"
                                                     : order == kByTaxNumber ? " NIP  (TAB-wg symbolu/miasta)"
                                                                             : " Symbolu (TAB-wg miasta/NIP )");
  return text;
}

int searchLength(int order) { return order == kByTown ? 20 : order == kByTaxNumber ? 14 : 15; }

// The name-search system: the customer search; the customer found.
std::optional<std::string> searchedCustomer() {
  console::Console* console = console::currentConsole();
  catalogue::TableUse use(kCustomersTable, "");
  if (console == nullptr || !use) return std::nullopt;
  catalogue::OrdersKept orders(*use);
  if (!customers::searchCustomers(*console, *use)) return std::nullopt;
  // Read while the table is still in use, from the record the search left current.
  return trimmed(fieldText(*use, "KLIENT"));
}

}  // namespace

bool customerLookupOffered(std::string_view kind) {
  return !(((kind == "PZ" || kind == "WD") && textValue("MEMKH") == "N") || (kind == "WZ" && textValue("MEMKL") == "N"));
}

// The first value is the order the list opens in, the second the symbol order Tab returns to. For
// kind WZ and R_DOSTAWCA they are 3 and 4: the list opens in order 3, then Tab leads to 2, 6, 4
// and 2 again.
CustomerOrders customerOrders(std::string_view kind, std::string_view variable, int remembered) {
  int symbolOrder = remembered;
  if (kind == "PZ") symbolOrder = 3;
  else if (kind == "WZ") symbolOrder = 4;
  else if (kind == "PW" || kind == "RW" || kind == "ZW" || kind == "IN") symbolOrder = 1;
  return {variable == "R_DOSTAWCA" ? 3 : symbolOrder, symbolOrder};
}

int nextCustomerOrder(int order, int symbolOrder) {
  if (order == kByTown) return kByTaxNumber;
  if (order == kByTaxNumber) return symbolOrder;
  return kByTown;
}

std::optional<std::string> chooseCustomer(std::string_view variable, std::string_view kind) {
  if (!customerLookupOffered(kind)) return std::nullopt;
  if (!listLookupSystem()) return searchedCustomer();
  CustomerListMemory& memory = xbase::context().extension<CustomerListMemory>();
  const CustomerOrders orders = customerOrders(kind, variable, memory.symbolOrder);
  // Stored before the list runs, so it is remembered even if the user chooses nothing.
  memory.symbolOrder = orders.symbolOrder;
  const std::string typed = trimmed(textValue(variable)).substr(0, 15);
  const TabKeysToTheList tabKeys;
  std::optional<std::string> chosen;
  TableList list;
  list.table = kCustomersTable;
  list.rect = console::Rect{6, 1, 22, 78};
  list.heading = "  Klient          Miasto               D/O NIP            Nazwa";
  list.titleRow = 3;
  list.start = typed;
  list.row = [](table::Table& t) {
    return padded(fieldText(t, "KLIENT"), 15) + " " + padded(fieldText(t, "MIASTO"), 20) + " " +
           (fieldLogical(t, "DOSTAWCA") ? "X" : " ") + " " +
           (fieldLogical(t, "ODBIORCA") ? "X" : " ") + " " +
           padded(fieldText(t, "NIP"), 14) + " " + fieldText(t, "NAZWA2").substr(0, 20);
  };
  // Copies the symbol out while the list stands on the record; `chosen` stays empty if this is not
  // called.
  list.chosen = [&](table::Table& t) { chosen = trimmed(fieldText(t, "KLIENT")); };
  list.tabResult = kTabPressed;
  for (int order = orders.start;; order = nextCustomerOrder(order, orders.symbolOrder)) {
    list.order = order;
    list.searchLength = searchLength(order);
    list.title = title(order);
    // Centres the title over 63 columns: the town title has 39 characters and starts at column 12.
    list.titleCol = (63 - static_cast<int>(list.title.size())) / 2;
    if (runTableList(list) != kTabPressed) break;
    // The typed text positions only the first list; after Tab the rows are sorted by another
    // field, where it would not fit.
    list.start.clear();
  }
  if (chosen && variable == "R_OPIS") {
    const double width = numberValue("DL_O", 15);
    // Cuts the symbol to a narrower description field: with DL_O at 10, a symbol of 12 characters
    // loses its last two. A width of zero, below zero or from 15 up leaves it whole.
    if (width > 0 && width < 15) chosen = chosen->substr(0, static_cast<std::size_t>(width));
  }
  return chosen;
}

}  // namespace gm::documents
