// The partner's code of a product printed on a document: for a WZ the
// customer's own code in the customer price list, else in the
// partner-product table; for a PZ the supplier's code in the
// partner-product table; the maker's index when nothing is found and it is
// asked for (MM, PZ, WZ only) - on a data set.
#include <gtest/gtest.h>

#include <string>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/host_path.h"
#include "platform/table/work_areas.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/customer_price_list.h"
#include "warehouse/documents/printing/partner_codes.h"

namespace gm::documents {
namespace {

struct CustomerCodeRow {
  std::string contractor, index, code;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.contractor), f("INDEKS", r.index), f("INDEKS_KL", r.code);
  }
};

TEST(PartnerCodes, ThePriceListThenThePartnerProductsThenTheMakersIndex) {
  testing::DataSetBuilder set;
  // The partner-product table comes with the customers module: made here
  // with the fields its keys need.
  const std::string folder = catalogue::hostPath(
      xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf("06_DO1"));
  table::WorkAreas::createTable(catalogue::hostFile(folder, "KC_KLI.DBF"),
                                {{"KLIENT", 'C', 15, 0}, {"SWW", 'C', 20, 0}, {"SIGP", 'C', 25, 0}});
  set.append(kCustomerPriceListTable, CustomerCodeRow{"KL1", "A1", "KOD-KL1"});
  set.append(kPartnerProductsTable, PartnerProduct{"KL1", "B1", "KC-B1"});
  set.append(kPartnerProductsTable, PartnerProduct{"DO1", "A1", "DOST-A1"});
  const struct {
    const char *kind, *partner, *index;
    bool makerIndexToo;
    const char* expected;
  } cases[] = {
      {"WZ", "KL1", "A1", true, "KOD-KL1"}, {"WZ", "KL1", "B1", false, "KC-B1"}, {"WZ", "KL2", "A1", true, "PROD-9"},
      {"WZ", "KL2", "A1", false, ""},       {"PZ", "DO1", "A1", true, "DOST-A1"}, {"PZ", "KL1", "A1", false, ""},
      {"MM", "", "A1", true, "PROD-9"},     {"RW", "", "A1", true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(partnerProductCode(c.kind, c.partner, c.index, "PROD-9  ", c.makerIndexToo), c.expected)
        << c.kind << " " << c.partner << " " << c.index;
}

}  // namespace
}  // namespace gm::documents
