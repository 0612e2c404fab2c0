// The warehouse-code field check FMAG: the code right-aligned into its
// variable, an empty code accepted, and - when the installation keeps its
// warehouses - a code missing from the warehouses table refused with its
// message; the table is sought by its one key ("M  1").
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
    const char* key;  // the key of the one warehouse in the table
    const char* typed;
    bool accepted;
    const char* stored;
    bool told;
  };
  const Case cases[] = {
      {"T", "M  1", "1", true, "  1", false},
      {"T", "M  1", "  1", true, "  1", false},
      {"T", "M  1", "Z9", false, " Z9", true},
      {"N", "M  1", "Z9", true, " Z9", false},
      {"T", "M  1", "   ", true, "   ", false},
      {"T", "M 10", "10", true, " 10", false},
      {"T", "M 10", "1", false, "  1", true},  // warehouse 10 is not warehouse 1
  };
  for (const Case& c : cases) {
    testing::DataSetBuilder set;
    set.parameter("DL_MG", xbase::Value(3)).parameter("MEMJO", xbase::Value(c.memjo));
    set.append(83, WarehouseRow{c.key});  // the data set may hold others; none is "Z9", 1 or 10
    set.parameter("K_MAG", xbase::Value(c.typed));
    const xbase::Value accepted = xbase::functions().call("FMAG", {xbase::Value(5), xbase::Value(10), xbase::Value("K_MAG")});
    EXPECT_EQ(accepted.logicalOr(false), c.accepted) << c.memjo << " " << c.key << " '" << c.typed << "'";
    EXPECT_EQ(set.context().memvars.find("K_MAG")->str(), c.stored) << c.typed;
    EXPECT_EQ(!set.dialogs().shown.empty(), c.told) << c.typed;
    if (c.told) {
      EXPECT_EQ(codepage::utf8FromPl852(set.dialogs().shown.front()), "Brak w zbiorze magazynów");
    }
  }
}

}  // namespace
}  // namespace gm::cards
