// The customer lookup of entry (TAB_OPS): under the name-search system
// (PODPJAK false) the customer search, otherwise the list of the suite's
// customers in symbol, town or tax-number order, Tab cycling from the symbol order to the town,
// the tax number and back to the symbol order the kind calls for. Nothing
// for the kinds whose contractor is not checked (MEMKH for PZ and WD, MEMKL
// for WZ). The chosen symbol goes into the variable (for R_OPIS cut to the
// contractor width DL_O when that is below 15).
//
// Needs the console; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::documents {

// The order a customer list starts in, and the symbol order Tab comes back
// to, for a kind and the variable; the remembered symbol order is updated.
struct CustomerOrders {
  int start;
  int symbolOrder;
};
CustomerOrders customerOrders(std::string_view kind, std::string_view variable, int remembered);

// The order Tab moves to from `order`.
int nextCustomerOrder(int order, int symbolOrder);

// Whether the kind takes the lookup: not PZ and WD when MEMKH is "N", nor
// WZ when MEMKL is "N".
bool customerLookupOffered(std::string_view kind);

// The symbol chosen, none after Esc (or when the kind takes no lookup).
std::optional<std::string> chooseCustomer(std::string_view variable, std::string_view kind);

}  // namespace gm::documents
