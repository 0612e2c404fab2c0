// The demo installation prints as its users expect: a copy of it prints
// into its own printer file, the product labels (F12) and a WZ (F9) onto
// the demo's forms; a transfer's attachment (Shift+F9) names both sides;
// a PDF emulator added in "Parametry wydruków" and made the default takes
// a WZ as an A4 PDF file named by the document, and a document report, from
// a register or from the reports-only mode, into the file the user names;
// F1 on a menu entry shows the help table's text; a table the demo
// lacks is named without the machine's path.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>

#include "platform/codepage/unicode.h"
#include "program_fixture.h"
#include "support/command.h"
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

// The working documents of warehouse 1 of the kind at `kindItem` of the
// kind menu, from the main menu.
void openWorkingDocuments(TerminalSession& gm, const char* kindItem, const char* shown) {
  for (const char* step : {"3", "1", kindItem, "1"}) {
    gm.type(step);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor(shown)) << gm.screen();
}

TEST_F(ProgramTest, ATransfersAttachmentNamesTheIssuingAndTheReceivingWarehouse) {
  const DemoInstallation demo("--products 12 --positions 200 --warehouses 2");
  TerminalSession gm(in(demo));
  logIn(gm, "ADMIN", demo);
  openWorkingDocuments(gm, "9", "Dokument :MM ");
  gm.press("S-F9");
  ASSERT_TRUE(gm.waitFor("1 Emisja załącznika")) << gm.screen();
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Proszę wybrać drukarkę")) << gm.screen();
  gm.press("Enter");
  const std::string attachment = printed(demo.file("DRUKARKA.TXT"), "Koniec załącznika do dokumentu MM nr");
  EXPECT_NE(attachment.find("Magazyn wydał:                  Magazyn przyjął:"), std::string::npos) << attachment;
  EXPECT_NE(attachment.find("Koniec załącznika do dokumentu MM nr"), std::string::npos) << attachment;
  EXPECT_NE(attachment.find("Strona:"), std::string::npos) << attachment;
  ASSERT_TRUE(gm.waitFor("Dokument :MM ")) << gm.screen();
  for (int i = 0; i < 4; ++i) gm.press("Escape");  // the register, the kind, the set and the document menus
  endWork(gm);
}

TEST_F(ProgramTest, AWzIsPrintedOntoTheFormChosenAmongItsFormsOrToldThereIsNone) {
  const DemoInstallation demo("--products 12 --positions 200 --warehouses 1");
  const std::string forms = demo.file("DANE/F01/");
  const struct {
    bool secondForm;  // a copy of the WZ form beside it; else no WZ form at all
    const char* shown;
  } cases[] = {{true, "{W1kopia"}, {false, "Brak formularzy"}};
  for (const auto& c : cases) {
    for (const char* extension : {".DBF", ".mem"}) {
      if (c.secondForm)
        std::filesystem::copy_file(forms + "{W1form" + extension, forms + "{W1kopia" + extension);
      else
        for (const char* form : {"{W1form", "{W1kopia"}) std::filesystem::remove(forms + form + extension);
    }
    TerminalSession gm(in(demo));
    logIn(gm, "ADMIN", demo);
    openWorkingDocuments(gm, "5", "Dokument :WZ-");
    gm.press("F9");
    ASSERT_TRUE(gm.waitFor("1 Pełny dokument")) << gm.screen();
    gm.type("1");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor(c.shown)) << gm.screen();
    if (c.secondForm) {
      EXPECT_TRUE(gm.waitFor("FORMULARZE")) << gm.screen();
      EXPECT_TRUE(gm.waitFor("{W1form")) << gm.screen();
      gm.press("Down");
      gm.press("Enter");
      const std::string document = printed(demo.file("DRUKARKA.TXT"), "WZ Wydanie zewnętrzne nr");
      EXPECT_NE(document.find("WZ Wydanie zewnętrzne nr"), std::string::npos) << document;
    } else {
      gm.press("Enter");
    }
    ASSERT_TRUE(gm.waitFor("1 Pełny dokument")) << gm.screen();
    gm.press("Escape");  // the print menu
    ASSERT_TRUE(gm.waitForGone("1 Pełny dokument")) << gm.screen();
    for (int i = 0; i < 4; ++i) gm.press("Escape");
    endWork(gm);
  }
}

// The PDF files of the installation's folder, once one has the prefix and
// is whole (or after a while).
std::string pdfFile(const std::string& folder, const std::string& prefix) {
  for (int i = 0; i < 300; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && name.ends_with(".pdf") && readFile(entry.path().string()).find("%%EOF") != std::string::npos)
        return entry.path().string();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// From the main menu: "Parametry wydruków" of the administration menu, a
// PDF emulator added ("Dopisz") and made the default, the list saved, and
// the main menu again.
void addDefaultPdfEmulator(TerminalSession& gm) {
  for (const char* item : {"A", "2"}) {  // "A Administracja", "2 Parametry drukarki"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("[Zastąp systemowymi] [Dopisz]")) << gm.screen();
  for (int i = 0; i < 9; ++i) gm.press("Down");  // to "Dopisz"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Emulator drukarki PDF")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Identyfikator emulatora:")) << gm.screen();
  gm.type("RAPORTY");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Drukarka: [Emulator drukarki PDF-RAPORTY]")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Wirtualna drukarka PDF: (■)")) << gm.screen();
  gm.press("Down");  // "Domyślna w Win ARVO"
  gm.press("Space");
  ASSERT_TRUE(gm.waitFor("Domyślna w Win ARVO: [X]")) << gm.screen();
  gm.press("PageDown");  // "Zapisz"
  ASSERT_TRUE(gm.waitForGone("Parametry wydruków")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("I Informacja o module")) << gm.screen();
}

// The file is an A4 page or pages, upright, holding the texts.
void expectA4Pdf(const std::string& file, std::initializer_list<const char*> texts) {
  const std::string info = runCommand("pdfinfo " + shellQuoted(file) + " 2>&1").output;
  EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
  const std::string text = runCommand("pdftotext -layout " + shellQuoted(file) + " - 2>&1").output;
  for (const char* wanted : texts) EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
}

TEST_F(ProgramTest, APdfEmulatorMadeTheDefaultTakesAWzAsAFileNamedByItsNumber) {
  const DemoInstallation demo("--products 12 --positions 200 --warehouses 1");
  TerminalSession gm(in(demo));
  logIn(gm, "ADMIN", demo);
  addDefaultPdfEmulator(gm);
  openWorkingDocuments(gm, "5", "Dokument :WZ-");
  gm.press("F9");
  ASSERT_TRUE(gm.waitFor("1 Pełny dokument")) << gm.screen();
  gm.type("1");
  gm.press("Enter");
  // The number, "26/0000090", names the file with its "/" made "_".
  const std::string document = pdfFile(demo.root(), "WZ26_");
  ASSERT_NE(document, "") << gm.screen();
  EXPECT_EQ(gm.screen().find("Brak dostępu do zbioru"), std::string::npos) << gm.screen();
  expectA4Pdf(document, {"WZ Wydanie zewnętrzne nr 26/"});
  ASSERT_TRUE(gm.waitFor("1 Pełny dokument")) << gm.screen();
  gm.press("Escape");  // the print menu
  ASSERT_TRUE(gm.waitForGone("1 Pełny dokument")) << gm.screen();
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

// The document reports of a register's "Wydruki" ask where to write the
// PDF, proposing the module's "GM_raport", and break into A4 pages.
TEST_F(ProgramTest, APdfEmulatorMadeTheDefaultAsksWhereToWriteARegistersPrintout) {
  const DemoInstallation demo("--products 12 --positions 200 --warehouses 1");
  TerminalSession gm(in(demo));
  logIn(gm, "ADMIN", demo);
  addDefaultPdfEmulator(gm);
  for (const char* item : {"3", "3", "1"}) {  // documents, approved, all kinds
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Numer")) << gm.screen();
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Dokumenty zatwierdzone")) << gm.screen();
  gm.type("W");  // "Wydruki"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Drukarki...")) << gm.screen();
  gm.press("Down");  // "Drukarka"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Wybór pliku PDF")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("GM_raport.pdf")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("1 Zestawienie obrotów wg magazynów i rodz. dok.")) << gm.screen();
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("3 Pełna analityka")) << gm.screen();
  gm.type("3");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Warunki zestawienia")) << gm.screen();
  gm.press("PageDown");
  const std::string printout = pdfFile(demo.root(), "GM_raport");
  ASSERT_NE(printout, "") << gm.screen();
  expectA4Pdf(printout, {"Str. 1", "Str. 2", "PRZYCHÓD", "ROZCHÓD"});  // its pages, Polish letters
  ASSERT_TRUE(gm.waitFor("Drukarki...")) << gm.screen();
  gm.press("Escape");  // the output chooser
  ASSERT_TRUE(gm.waitForGone("Drukarki...")) << gm.screen();
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

// In the reports-only mode too the PDF emulator asks where to write: the
// sales report by document (after its WZ question) goes into the file named.
TEST_F(ProgramTest, APdfEmulatorMadeTheDefaultAsksWhereToWriteAReportOfTheReportsOnlyMode) {
  const DemoInstallation demo("--products 12 --positions 200 --warehouses 1");
  // Both starts keep their settings (the printer list) in one place.
  const auto withSettings = [&demo](TerminalSession::Options options) {
    options.prelude = "export GM_SETTINGS_DIR=" + shellQuoted(demo.root() + "/settings");
    return options;
  };
  {
    TerminalSession gm(withSettings(in(demo)));
    logIn(gm, "ADMIN", demo);
    addDefaultPdfEmulator(gm);
    gm.press("Escape");
    endWork(gm);
  }
  TerminalSession gm(withSettings(in(demo, {"w"})));
  logIn(gm, "ADMIN", demo, "RAPORTY:MAGAZYN");
  gm.type("2");  // "2 Wydruki z obrotów"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Drukarki...")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Emulator drukarki PDF-RAPORTY")) << gm.screen();  // the chooser's title
  gm.press("Home");
  gm.press("Down");  // "Drukarka"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Wybór pliku PDF")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("GM_raport.pdf")) << gm.screen();
  gm.press("C-y");
  gm.type("sprzedaz");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("7 Raport sprzedaży z dokumentów WZ")) << gm.screen();
  gm.type("7");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Zestawienie tylko dla dokumentów WZ")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Wg wystawcy faktury"), std::string::npos) << gm.screen();  // the sub-menu after it
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("7 Wg wystawcy faktury")) << gm.screen();
  gm.type("1");  // by document
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Warunki zestawienia")) << gm.screen();
  gm.press("PageDown");
  const std::string printout = pdfFile(demo.root(), "sprzedaz");
  ASSERT_NE(printout, "") << gm.screen();
  expectA4Pdf(printout, {"Raport sprzedaży w/g dokumentów WZ", "Razem:"});
  EXPECT_FALSE(std::filesystem::exists(demo.root() + "/Wydruki z obrotów.pdf"));
  ASSERT_TRUE(gm.waitFor("Drukarki...")) << gm.screen();
  gm.press("Escape");  // the output chooser
  ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
  gm.press("Escape");
  endWork(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");
  EXPECT_EQ(gm.drawnPastEdges(), "");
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
