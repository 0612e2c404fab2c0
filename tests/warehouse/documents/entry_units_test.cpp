// The entry unit a new position takes from its product under units of
// measure: the unit MKC_DJM names when the product has it with a factor,
// else the card's unit with factor 1.
#include <gtest/gtest.h>

#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/position_checks.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using testing::DataSetBuilder;
using xbase::Value;

struct Case {
  const char* units;  // MKC_JM
  double choice;      // MKC_DJM
  const char* kind;
  const char* unit;   // expected R_JEDNW
  double factor;      // expected R_PRZEL_JM
};

constexpr Case kCases[] = {
    {"T", 1, "PZ", "szt", 1}, {"T", 2, "PZ", "op", 3},  {"T", 3, "PZ", "szt", 1},  // the third has no factor
    {"N", 2, "PZ", "szt", 1}, {"T", 2, "PC", "szt", 1},
};

TEST(EntryUnitsTest, ANewPositionTakesTheUnitTheParameterNames) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.units) + " " + std::to_string(c.choice) + " " + c.kind);
    DataSetBuilder set;
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    product.unitOfMeasure = "szt";
    product.otherUnits = {"op", "kar"};
    product.otherFactors = {3, 0};
    set.product(product);
    set.stockCard({.warehouse = "  1", .index = "A1", .stock = 5, .price = 2});
    set.parameter("MKC_JM", Value(c.units)).parameter("MKC_DJM", Value(c.choice)).parameter("F", Value("D"));
    set.parameter("RODZ_DOK", Value("D")).parameter("TYP_DOK", Value(c.kind)).parameter("R_PRZYROZ", Value("+"));
    set.parameter("R_WYR", Value("M")).parameter("R_MAGAZYN", Value("  1")).parameter("R_SWW", Value("A1"));
    set.parameter("R_JEDNW", Value("      ")).parameter("R_PRZEL_JM", Value(0)).parameter("R_LOKALIZ", Value(""));
    set.parameter("R_KPAS", Value("")).parameter("FL_POP", Value(false));
    ASSERT_TRUE(checkIndex()) << (set.dialogs().shown.empty() ? "" : set.dialogs().shown.back());
    EXPECT_EQ(catalogue::trimmed(textValue("R_JEDNW")), c.unit);
    EXPECT_DOUBLE_EQ(numberValue("R_PRZEL_JM"), c.factor);
    catalogue::closeAnyTables();
  }
}

}  // namespace
}  // namespace gm::documents
