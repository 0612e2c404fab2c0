// The customers' own prices (the suite's customer price list, catalogue
// 216, KL_CEN): the price agreed with a contractor for an index, sought as
// a value by contractor + index, and the contractor's own code of it. An index wider than the list's index
// field has no price there. The table is opened for the call unless it is
// open and given back as it was; one that cannot be opened (a firm without
// the price lists) holds nothing and says nothing.
// One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::documents {

inline constexpr int kCustomerPriceListTable = 216;

std::optional<double> customerListPrice(std::string_view contractor, std::string_view index);

// The contractor's own code of the index (INDEKS_KL) in the same list;
// empty when there is none.
std::string customerListCode(std::string_view contractor, std::string_view index);

}  // namespace gm::documents
