/*
 * Turns a typed fragment into a pick list over the three name fields and leaves the listing,
 * matching and choosing to the shared fragment search. This code sets only what is particular to
 * customers: the fields, the sort key, the place on the screen and the text of a row.
 */
#include "library/customers/customer_name_search.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/fragment_search.h"

namespace gm::customers {
namespace {

constexpr int kFragmentWidth = 30;
constexpr std::size_t kRowWidth = 72;

// A field the table lacks reads as empty, so a row can still be built.
std::string text(table::Table& customers, std::string_view field) {
  const int index = customers.layout().find(field);
  return index < 0 ? std::string() : catalogue::trimmed(customers.field(index).strOr(""));
}

}  // namespace

bool searchCustomersByNameFragment(console::Console& console, table::Table& customers) {
  const std::string fragment = screen::askNameFragment(console, kFragmentWidth);
  if (fragment.empty()) return false;
  screen::FragmentSearch search;
  search.key = "FIELD->NAZWA1";
  search.fields = {"NAZWA1", "NAZWA2", "NAZWA3"};
  search.heading = catalogue::polish("Nazwa klienta zawiera: ") + fragment;
  search.rect = console::Rect{15, 1, 21, 78};
  search.filePrefix = "klcz";
  // Reads whichever record is current when it is called. It holds the table by reference, which is
  // enough because the search ends before this function returns.
  search.row = [&customers] {
    std::string row = catalogue::padded(text(customers, "KLIENT"), 15);
    // Blank name lines add no space: symbol "ABC" with only the first line filled gives the name
    // at column 16, after 15 for the symbol and one space.
    for (const char* line : {"NAZWA1", "NAZWA2", "NAZWA3"})
      if (const std::string name = text(customers, line); !name.empty()) row += " " + name;
    return catalogue::padded(row, kRowWidth);
  };
  return screen::pickByFragment(console, customers, fragment, search);
}

}  // namespace gm::customers
