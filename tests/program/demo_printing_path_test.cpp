// The demo installation prints as its users expect: a copy of it prints
// into its own printer file, the product labels (F12) and a WZ (F9) onto
// the demo's forms; F1 on a menu entry shows the help table's text; a
// table the demo lacks is named without the machine's path.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/codepage/unicode.h"
#include "program_fixture.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

// The printer file as text, once it holds `wanted` (or after a while).
std::string printed(const std::string& file, const std::string& wanted) {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text = codepage::utf8FromPl852(readFile(file));
    if (text.find(wanted) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return text;
}

TEST_F(ProgramTest, ACopyOfTheDemoPrintsLabelsAndDocumentsIntoItsOwnPrinterFile) {
  const DemoInstallation demo("--products 12 --positions 200 --warehouses 1");
  TempDir elsewhere;
  const std::string copy = elsewhere.file("kopia");
  std::filesystem::copy(demo.root(), copy, std::filesystem::copy_options::recursive);
  TerminalSession::Options options = in(demo);
  options.directory = copy;
  TerminalSession gm(options);
  logIn(gm, "ADMIN", demo);
  gm.press("F1");  // on "0 Zakończenie pracy modułu"
  EXPECT_TRUE(gm.waitFor("P O M O C")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Kończy pracę modułu Gospodarka Materiałowa")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("P O M O C"));

  openCardRegister(gm, "1", "1 Kartoteka Produktów", "KARTOTEKA PRODUKTÓW");
  gm.press("F12");
  ASSERT_TRUE(gm.waitFor("Ilość nalepek na str.:")) << gm.screen();
  gm.type("14");
  for (int i = 0; i < 3; ++i) gm.press("Enter");  // the count, the list of indexes, no label per barcode
  ASSERT_TRUE(gm.waitFor("000001")) << gm.screen();
  gm.press("Space");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Proszę wybrać drukarkę")) << gm.screen();
  gm.press("Enter");
  const std::string labels = printed(copy + "/DRUKARKA.TXT", "Cena:");
  EXPECT_NE(labels.find("000001"), std::string::npos) << labels;
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the print's end, where Esc would stop it
  gm.press("Escape");  // the register
  ASSERT_TRUE(gm.waitForGone("KARTOTEKA PRODUKTÓW"));
  gm.press("Escape");  // the card menu
  ASSERT_TRUE(gm.waitForGone("1 Kartoteka Produktów"));

  for (const char* step : {"3", "1", "5", "1"}) {  // the working WZ of warehouse 1
    gm.type(step);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Dokument :WZ-")) << gm.screen();
  gm.press("F9");
  ASSERT_TRUE(gm.waitFor("1 Pełny dokument")) << gm.screen();
  gm.type("1");
  gm.press("Enter");
  const std::string document = printed(copy + "/DRUKARKA.TXT", "WZ Wydanie zewnętrzne nr");
  EXPECT_NE(document.find("WZ Wydanie zewnętrzne nr"), std::string::npos) << document;
  EXPECT_NE(document.find("Kopia nr 1"), std::string::npos) << document;
  gm.press("Escape");  // the print menu
  for (int i = 0; i < 4; ++i) gm.press("Escape");  // the register, the kind, the set and the document menus
  endWork(gm);
  EXPECT_EQ(readFile(demo.file("DRUKARKA.TXT")), "") << "the original installation printed nothing";
}

TEST_F(ProgramTest, ATableTheDemoLacksIsNamedWithoutThePathToIt) {
  const DemoInstallation demo("--products 12 --positions 200 --warehouses 1");
  std::filesystem::remove(demo.file("DANE/F01/PROJEKTY.DBF"));
  TerminalSession gm(in(demo));
  logIn(gm, "ADMIN", demo);
  openCardRegister(gm, "3", "3 Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  gm.press("C-F8");  // the customer's projects
  ASSERT_TRUE(gm.waitFor("Stworzyć brakujący zbiór")) << gm.screen();
  gm.press("Right");
  gm.press("Enter");  // "Nie"
  EXPECT_TRUE(gm.waitFor("Błąd otwarcia zbioru PROJEKTY.DBF")) << gm.screen();
  EXPECT_EQ(gm.screen().find(demo.root()), std::string::npos) << gm.screen();
  gm.press("Enter");  // the register is not opened
  for (int i = 0; i < 2; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
