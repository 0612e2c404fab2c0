/*
 * Checks how menuPosition shifts a menu's corner and how clampMenuPosition pulls it back until the
 * whole menu fits, here from 20, 70 to 18, 55.
 */
#include "warehouse/module/menu_skeleton.h"

#include <gtest/gtest.h>

namespace gm::warehouse {
namespace {

TEST(MenuPositionTest, PlacesAndKeepsMenusOnTheScreen) {
  int top = 5, left = 7;
  menuPosition(top, left, -1);
  EXPECT_EQ(top, 3);
  EXPECT_EQ(left, 2);
  menuPosition(top, left, 0);
  EXPECT_EQ(top, 4);
  EXPECT_EQ(left, 12);
  top = 20;
  left = 70;
  clampMenuPosition(top, left, {"0 Powrot", "", "1 Dlugi tekst pozycji"});
  EXPECT_EQ(top, 24 - 6);
  EXPECT_EQ(left, 79 - 24);
}

}  // namespace
}  // namespace gm::warehouse
