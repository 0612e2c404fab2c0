// The real program gm in a terminal along the customer card: "2 Obsługa
// Kartotek", "3 Kartoteka Klientów", a customer added whose unknown country
// code is added through the country form, then found by a fragment of its
// second name line (Shift+F12), given the personal-data consent
// (Shift+F11); the work ended and the terminal given back. A customer's
// address label (F11) printed on the installation's form "adres1" by the
// demo's file printer.
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "support/file_contents.h"
#include "support/form_files.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, ACustomerWithANewCountryIsFoundByAFragmentOfItsNameAndConsents) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCardRegister(gm, "3", "3 Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  gm.type("D");  // "Dopisz"
  gm.press("Enter");
  gm.type("ZIEL");
  gm.press("Enter");
  for (int i = 0; i < 6; ++i) gm.press("Enter");  // to the first name line
  gm.type("OGRODY");
  gm.press("Enter");
  gm.type("ZIELONA DOLINA");
  gm.press("Enter");
  gm.press("Enter");  // the third name line
  gm.type("cz");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Brak kodu kraju! Czy dopisać?")) << gm.screen();
  gm.press("Enter");  // "TAK"
  ASSERT_TRUE(gm.waitFor("Kraj UE:[ ]")) << gm.screen();  // the country form in its box
  gm.press("Enter");  // the code, preset
  gm.type("CZECHY");
  gm.press("NPage");  // the country written
  ASSERT_TRUE(gm.waitFor("CZ CZECHY")) << gm.screen();
  gm.press("NPage");  // the customer written
  gm.press("Escape");  // no second customer
  ASSERT_TRUE(gm.waitFor("OGRODY")) << gm.screen();

  gm.press("S-F12");
  ASSERT_TRUE(gm.waitFor("Podaj fragment nazwy")) << gm.screen();
  gm.type("dolina");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Nazwa klienta zawiera: DOLINA")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("ZIEL            OGRODY ZIELONA DOLINA")) << gm.screen();
  gm.press("Enter");

  gm.press("S-F11");
  ASSERT_TRUE(gm.waitFor("Nie wyrażam zgody")) << gm.screen();
  gm.press("Right");
  gm.press("Right");
  gm.press("Enter");  // "Zgoda"
  ASSERT_TRUE(gm.waitFor("Zgoda: [X]")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, F11PrintsTheAddressLabelOfTheCustomerOnItsForm) {
  // Six item list lines under a heading: the label's row has five values.
  std::vector<TestFormLine> lines = {{"NALEPKA", ""}};
  std::vector<TestFormField> fields;
  for (int line = 2; line <= 7; ++line) {
    lines.push_back({"", ""});
    fields.push_back({"", "", line, 3, "SPE"});
  }
  writeTestForm(installation_.file("DANE/F01/"), "adres1", 40, lines, fields);
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCardRegister(gm, "3", "3 Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  gm.type("D");  // "Dopisz"
  gm.press("Enter");
  gm.type("OGR");
  gm.press("Enter");
  for (int i = 0; i < 6; ++i) gm.press("Enter");  // to the first name line
  for (const char* name : {"OGRODY", "ZIELONA DOLINA", "SP. Z O.O."}) {
    gm.type(name);
    gm.press("Enter");
  }
  gm.type("  ");  // no country: the postal code is not looked up
  gm.press("Enter");
  gm.press("Enter");  // the country name
  gm.type("00950");
  ASSERT_TRUE(gm.waitFor("00-950")) << gm.screen();
  gm.press("Enter");
  gm.type("WARSZAWA");
  gm.press("Enter");
  gm.type("POLNA 1");
  gm.press("Enter");
  gm.press("NPage");   // the customer written
  gm.press("Escape");  // no second customer
  ASSERT_TRUE(gm.waitFor("Szukaj Następny Poprzedni Dopisz")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Ulica: POLNA 1")) << gm.screen();

  gm.press("F11");
  gm.press("Escape");  // back to the card menu: the print is over
  ASSERT_TRUE(gm.waitFor("3 Kartoteka Klientów")) << gm.screen();
  const std::string printed = readFile(installation_.file("DRUKARKA.TXT"));
  EXPECT_NE(printed.find("NALEPKA\r\n  OGRODY\r\n  ZIELONA DOLINA\r\n  SP. Z O.O.\r\n  POLNA 1\r\n"
                         "  00-950 WARSZAWA\r\n"),
            std::string::npos)
      << printed;
  gm.press("Escape");
  gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
