// The warehouse-code field check FMAG: the code right-aligned into its
// variable, an empty code accepted, and - when the installation keeps its
// warehouses - a code missing from the warehouses table refused with its
// message.
#include <gtest/gtest.h>

#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {
namespace {

struct WarehouseRow {
  std::string code;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
  }
};

TEST(WarehouseCodeCheck, AlignsTheCodeAndRefusesAnUnknownOneWhenWarehousesAreKept) {
  struct Case {
    const char* memjo;
    const char* typed;
    bool accepted;
    const char* stored;
    bool told;
  };
  const Case cases[] = {
      {"T", "1", true, "  1", false},
      {"T", "  1", true, "  1", false},
      {"T", "Z9", false, " Z9", true},
      {"N", "Z9", true, " Z9", false},
      {"T", "   ", true, "   ", false},
  };
  for (const Case& c : cases) {
    testing::DataSetBuilder set;
    set.parameter("DL_MG", xbase::Value(3)).parameter("MEMJO", xbase::Value(c.memjo));
    set.append(83, WarehouseRow{"M  1"});  // the data set may hold others; none is "Z9"
    set.parameter("K_MAG", xbase::Value(c.typed));
    const xbase::Value accepted = xbase::functions().call("FMAG", {xbase::Value(5), xbase::Value(10), xbase::Value("K_MAG")});
    EXPECT_EQ(accepted.logicalOr(false), c.accepted) << c.memjo << " '" << c.typed << "'";
    EXPECT_EQ(set.context().memvars.find("K_MAG")->str(), c.stored) << c.typed;
    EXPECT_EQ(!set.dialogs().shown.empty(), c.told) << c.typed;
    if (c.told) {
      EXPECT_EQ(codepage::utf8FromPl852(set.dialogs().shown.front()), "Brak w zbiorze magazynów");
    }
  }
}

}  // namespace
}  // namespace gm::cards
