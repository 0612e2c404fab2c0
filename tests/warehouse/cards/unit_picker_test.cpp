// The units a product offers and the factor of a chosen unit.
#include <gtest/gtest.h>

#include "warehouse/cards/unit_picker.h"

namespace gm::cards {
namespace {

TEST(UnitPicker, UnitsOfferedAndTheirFactors) {
  const std::vector<ProductUnit> units = productUnits("szt   ", "op    ", 12, "      ", 5);
  EXPECT_EQ(units, (std::vector<ProductUnit>{{"szt   ", 1}, {"op    ", 12}}));
  EXPECT_EQ(productUnits("szt", "kg", 0, "op", 6).size(), 2u);  // a unit without a factor is not offered
  struct Case {
    const char* unit;
    std::optional<double> factor;
  } cases[] = {{"op", 12}, {"szt   ", 1}, {"kg", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(factorOfUnit(units, c.unit), c.factor) << c.unit;
}

}  // namespace
}  // namespace gm::cards
