// A typed warehouse code read as the tables keep it: every spelling of one
// warehouse gives one code and one key of the warehouse table, and nothing
// typed turns into another warehouse.
#include <gtest/gtest.h>

#include "warehouse/cards/warehouse_code.h"

namespace gm::cards {
namespace {

TEST(WarehouseCode, TypedCodesAreRightAlignedToTheWidth) {
  struct Case {
    const char* typed;
    std::size_t width;
    const char* code;   // warehouseCode
    const char* limit;  // warehouseLimit
  };
  for (const Case& c : {Case{"", 3, "   ", ""}, Case{"   ", 3, "   ", ""}, Case{"1", 3, "  1", "  1"},
                        Case{"  1", 3, "  1", "  1"}, Case{"1  ", 3, "  1", "  1"}, Case{" 1 ", 3, "  1", "  1"},
                        Case{"12", 3, " 12", " 12"}, Case{"123", 3, "123", "123"},
                        // too long: kept whole, so that it names no shorter warehouse
                        Case{"1234", 3, "1234", "1234"}, Case{" 1234 ", 3, "1234", "1234"},
                        // letters as typed
                        Case{"a", 3, "  a", "  a"}, Case{"A1", 3, " A1", " A1"}, Case{" B ", 3, "  B", "  B"},
                        // another width (the warehouse register's code)
                        Case{"7", 5, "    7", "    7"}, Case{"", 5, "     ", ""}, Case{"7", 1, "7", "7"}}) {
    EXPECT_EQ(warehouseCode(c.typed, c.width), c.code) << '"' << c.typed << "\" in " << c.width;
    EXPECT_EQ(warehouseLimit(c.typed, c.width), c.limit) << '"' << c.typed << "\" in " << c.width;
  }
}

TEST(WarehouseCode, EverySpellingOfACodeGivesOneKeyOfTheWarehouseTable) {
  struct Case {
    const char* typed;
    const char* unit;
    const char* key;
  };
  for (const Case& c : {Case{"1", "M", "M  1"}, Case{" 1", "M", "M  1"}, Case{"1  ", "M", "M  1"},
                        Case{"12", "M", "M 12"}, Case{"123", "M", "M123"}, Case{"7", "S", "S  7"},
                        // blank: where the unit's warehouses start
                        Case{"", "M", "M"}, Case{"   ", "M", "M"},
                        // too long: names no warehouse of three places
                        Case{"1234", "M", "M1234"}}) {
    EXPECT_EQ(warehouseKey(c.typed, c.unit), c.key) << '"' << c.typed << '"';
  }
}

}  // namespace
}  // namespace gm::cards
