// The real program from its main menu: a submenu opens one row lower and
// ten columns right of the menu whose item opened it, and the full module
// warns of a warehouse month behind the calendar before its menu when the
// month's close is checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"
#include "support/mem_file_values.h"

namespace gm::testing {
namespace {

// The characters of a screen row from a column (UTF-8, `count` of them).
std::string cellsOf(const std::string& screen, int row, int column, int count) {
  std::size_t start = 0;
  for (int r = 0; r < row && start != std::string::npos; ++r) start = screen.find('\n', start) + 1;
  const std::string line = screen.substr(start, screen.find('\n', start) - start);
  const auto next = [&line](std::size_t at) {
    do ++at; while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
    return at;
  };
  std::size_t at = 0;
  for (int c = 0; c < column && at < line.size(); ++c) at = next(at);
  std::size_t end = at;
  for (int c = 0; c < count && end < line.size(); ++c) end = next(end);
  return line.substr(at, end - at);
}


TEST_F(ProgramTest, TheCardMenuOpensBelowTheMainMenuAndItsChecksBelowIt) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  gm.type("2");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("6 Kasowanie kartotek")) << gm.screen();
  EXPECT_EQ(cellsOf(gm.screen(), 4, 12, 3), "╔══") << gm.screen();
  EXPECT_EQ(cellsOf(gm.screen(), 5, 12, 10), "║ 0 Powrót") << gm.screen();
  gm.type("4");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("1 Kontrola stanów KP z KM")) << gm.screen();
  EXPECT_EQ(cellsOf(gm.screen(), 5, 22, 3), "╔══") << gm.screen();
  EXPECT_EQ(cellsOf(gm.screen(), 6, 22, 10), "║ 0 Powrót") << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("1 Kontrola stanów KP z KM")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("6 Kasowanie kartotek")) << gm.screen();
  gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, AWarehouseMonthBehindTheCalendarIsSaidBeforeTheMainMenu) {
  setMemFileValues(installation_.file("DANE/F01/GMMEM.MEM"), {{"MEMKMC", xbase::Value("T")}});
  setMemFileValues(installation_.file("DANE/F01/kcmem.mem"), {{"MKCMC", xbase::Value("2001")}});
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN", "MIESIĄC MAGAZYNOWY NIEZGODNY Z MIESIĄCEM KALENDARZOWYM!");
  EXPECT_NE(gm.screen().find("OSTRZEŻENIE!"), std::string::npos) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
  ASSERT_TRUE(gm.waitForGone("OSTRZEŻENIE!")) << gm.screen();
  gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
