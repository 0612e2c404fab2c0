/*
 * Prints one address label from the current customer record. The label's texts are copied out of
 * the table first, then the customer area is selected and the form printed, with a callback
 * handing the form one text per counter value.
 */
#include "library/customers/address_label.h"

#include <array>
#include <string>
#include <string_view>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/forms/form_print.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::customers {
namespace {

constexpr std::size_t kPostalCodeWidth = 6;

// A column the table lacks gives an empty text, so the label still prints.
std::string text(table::Table& customers, std::string_view field) {
  const int at = customers.layout().find(field);
  return at < 0 ? std::string() : std::string(customers.field(at).strOr(""));
}

std::array<std::string, 5> labelRow(table::Table& customers) {
  return {text(customers, "NAZWA1"), text(customers, "NAZWA2"), text(customers, "NAZWA3"), text(customers, "ULICA"),
          text(customers, "KOD_POCZ").substr(0, kPostalCodeWidth) + " " + text(customers, "MIASTO")};
}

}  // namespace

void printAddressLabel(table::Table& customers) {
  if (customers.eof()) return;
  const std::array<std::string, 5> row = labelRow(customers);
  // A named local, so that the selection object lives until printForm has returned.
  const table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), customers.area());
  output::forms::FormCallbacks callbacks;
  // The counter starts at 1: 1 gives the first name line, 5 the postal code and town, 6 an empty
  // text. The row is captured by reference and must outlive the printing.
  callbacks.itemList = [&row](int, int, int counter, int) {
    return counter >= 1 && static_cast<std::size_t>(counter) <= row.size() ? row[static_cast<std::size_t>(counter) - 1]
                                                                            : std::string();
  };
  const std::string folder =
      xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf("ZR_FFA");
  output::forms::printForm({folder, "adres1", false, catalogue::polish("Nalepka adresowa"), callbacks});
}

}  // namespace gm::customers
