// The real program gm in a terminal entering a document: an internal
// receipt (PW) added from the main menu with one position of a demo
// product, proposed the product's sale price, its totals shown, the register left and the work ended; a
// second position taking the first's price with Ctrl+F1; a
// receipt (PZ) whose unknown supplier is added through the customer card; under
// lot valuation Tab on the price opens the lot choice of the position's
// card (the demo's cards hold no lots); keys typed ahead through the
// warehouse choice reach the register in order; a new document printed
// from its register onto the form of its kind (F9) on a text printer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "library/output/printer_record.h"
#include "library/session/parameter_store.h"
#include "platform/native/registry.h"
#include "platform/xbase/serialise.h"
#include "program_fixture.h"
#include "support/command.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "support/form_files.h"
#include "support/mem_file_values.h"
#include "support/settings_dir_scope.h"

namespace gm::testing {
namespace {

// The text after the prompt on the screen, up to the next blank after it.
std::string shownAfter(const std::string& screen, const std::string& prompt) {
  const std::size_t at = screen.find(prompt);
  if (at == std::string::npos) return {};
  const std::size_t start = screen.find_first_not_of(' ', at + prompt.size());
  if (start == std::string::npos) return {};
  return screen.substr(start, screen.find(' ', start) - start);
}

// From the main menu: "3 Obsługa Dokumentów", "1 Dokumenty robocze", the
// kind's line and warehouse 1; in the register titled `title`, "Dopisz".
void addInWorkingRegister(TerminalSession& gm, const char* kindLine, const char* title) {
  for (const char* choice : {"3", "1", kindLine}) {
    gm.type(choice);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Numer"));
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor(title));
  gm.type("D");
  gm.press("Enter");
}

// In the positions of a new header: a new position up to its quantity.
// The code after the operation kind and accounts (technical number,
// kind of purchase) typed when given.
void positionUpToQuantity(TerminalSession& gm, const char* index, const char* code = "") {
  ASSERT_TRUE(gm.waitFor("DOK.RAZEM:"));
  gm.press("Enter");  // the position number proposed
  gm.press("Enter");  // no barcode
  gm.type(index);
  gm.press("Enter");
  for (int i = 0; i < 3; ++i) gm.press("Enter");  // operation kind and accounts
  gm.type(code);
  gm.press("Enter");
}

// A PW of warehouse 1 saved from its date, then its first position of
// "000001" with the technical number "t12" up to the quantity.
void newInternalReceiptPosition(TerminalSession& gm) {
  addInWorkingRegister(gm, "3", "Dokumenty robocze PW");
  gm.press("Enter");     // the number drawn
  gm.press("PageDown");  // saved from the date
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  gm.press("Enter");
  positionUpToQuantity(gm, "000001", "t12");
}

TEST_F(ProgramTest, AReceiptWithAPositionIsEnteredFromTheMainMenu) {
  const DemoInstallation withProducts("--products 3");
  TerminalSession gm(in(withProducts));
  logIn(gm, "ADMIN", withProducts);
  newInternalReceiptPosition(gm);
  gm.type("3");
  gm.press("Enter");
  gm.type("2");
  gm.press("Enter");  // the purchase price left: the product's sale price proposed
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  const std::string sale = shownAfter(gm.screen(), "Cena sp.:");
  EXPECT_FALSE(sale.empty()) << gm.screen();
  EXPECT_NE(sale, "0,00") << gm.screen();
  EXPECT_NE(gm.screen().find("Nr tech.:T12"), std::string::npos) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("   1 000001"));
  EXPECT_TRUE(gm.waitFor("6,00"));
  // The totals show the quantity and the value whole.
  const std::string screen = gm.screen();
  const std::size_t totals = screen.find("DOK.RAZEM:");
  ASSERT_NE(totals, std::string::npos) << screen;
  std::istringstream figures(screen.substr(totals + 10, 48));
  std::string quantity, value;
  figures >> quantity >> value;
  EXPECT_EQ(quantity + " " + value, "3,000 6,00") << screen;
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");  // no next position
  gm.press("Escape");  // the header register
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

// Ctrl+F1 on the price of the second position puts back the first's.
TEST_F(ProgramTest, CtrlF1CarriesThePreviousPositionsPrice) {
  const DemoInstallation withProducts("--products 3");
  TerminalSession gm(in(withProducts));
  logIn(gm, "ADMIN", withProducts);
  newInternalReceiptPosition(gm);
  gm.type("3");
  gm.press("Enter");
  gm.type("2");
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  gm.press("Enter");
  positionUpToQuantity(gm, "000002");
  gm.type("4");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Cena  :"));
  gm.press("C-F1");
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  EXPECT_EQ(shownAfter(gm.screen(), "Cena  :"), "2,00") << gm.screen();
  EXPECT_EQ(shownAfter(gm.screen(), "Wartość:"), "8,00") << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("   2 000002"));
  EXPECT_TRUE(gm.waitFor("14,00")) << gm.screen();
  gm.press("Escape");  // no third position
  gm.press("Escape");  // the header register
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, AReceiptsNewSupplierIsAddedThroughTheCustomerCard) {
  const DemoInstallation withProducts("--products 3");
  TerminalSession gm(in(withProducts));
  logIn(gm, "ADMIN", withProducts);
  addInWorkingRegister(gm, "2", "Dokumenty robocze PZ");
  ASSERT_TRUE(gm.waitFor("rezygnacja z dopisywania"));
  gm.press("Enter");  // the number drawn
  gm.press("Enter");  // today
  gm.type("DOST1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Brak takiego dostawcy."));
  gm.press("Enter");  // "TAK"
  ASSERT_TRUE(gm.waitFor("EWIDENCJA KLIENTÓW"));
  EXPECT_TRUE(gm.waitFor("Symbol: DOST1")) << gm.screen();
  gm.press("PageDown");  // the card saved as preset
  ASSERT_TRUE(gm.waitFor("Dostawca :DOST1"));
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  gm.press("Enter");
  positionUpToQuantity(gm, "000001");
  gm.type("4");
  gm.press("Enter");
  gm.type("2");
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("   1 000001"));
  gm.press("Escape");  // no next position
  gm.press("Escape");  // the header register, the new document listed with its supplier
  EXPECT_TRUE(gm.waitFor("M  1 ")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("DOST1")) << gm.screen();
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, TabOnThePriceOpensTheLotChoice) {
  const DemoInstallation withProducts("--products 3");
  TerminalSession gm(in(withProducts));
  logIn(gm, "ADMIN", withProducts);
  newInternalReceiptPosition(gm);
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Cena  :"));
  gm.press("Tab");
  EXPECT_TRUE(gm.waitFor("Brak pozycji."));
  gm.press("Enter");
  gm.press("Escape");  // the position not saved
  gm.press("Escape");  // the positions
  ASSERT_TRUE(gm.waitFor("Szukaj Następny Poprzedni Dopisz"));
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

// Prices hidden below level 2 and issues at the average price: the clerk's
// internal issue (RW) takes the card's price, which the position form shows
// him no figure of.
TEST_F(ProgramTest, TheClerksIssueFormShowsNoHiddenCardPrice) {
  const DemoInstallation withProducts("--products 3");
  setMemFileValues(withProducts.file("DANE/F01/GMMEM.MEM"),
                   {{"MEMBEZCEN", xbase::Value("T")}, {"MEMKSTUJ", xbase::Value("N")}, {"MEMSTUJ", xbase::Value("T")}});
  setMemFileValues(withProducts.file("DANE/F01/kcmem.mem"), {{"MKCKMCENA", xbase::Value("S")}});
  TerminalSession gm(in(withProducts));
  logIn(gm, "OPERATOR", withProducts);
  addInWorkingRegister(gm, "5", "Dokumenty robocze RW");
  gm.press("Enter");     // the number drawn
  gm.press("PageDown");  // saved from the date
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("DOK.RAZEM:"));
  gm.press("Enter");  // the position number proposed
  gm.press("Enter");  // no barcode
  gm.type("000001");
  gm.press("Enter");
  for (int i = 0; i < 3; ++i) gm.press("Enter");  // operation kind and accounts
  gm.type("2");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Czy chcesz poprawić ilość?")) << gm.screen();  // the card holds none
  gm.press("Enter");  // "Nie"
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?")) << gm.screen();
  const std::string screen = gm.screen();
  const std::size_t price = screen.find("Cena  :");
  ASSERT_NE(price, std::string::npos) << screen;
  EXPECT_EQ(screen.substr(price + 7, 16).find_first_not_of(' '), std::string::npos) << screen;
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("   1 000001")) << gm.screen();
  gm.press("Escape");  // no next position
  gm.press("Escape");  // the header register
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

// A clerk types the warehouse, Enter, "Dopisz" and Enter in one go: the
// keys after the warehouse choice must reach the register in order, each
// time (a loss would depend on timing, so the path is repeated; the
// warehouse is asked again after the document menus are left).
TEST_F(ProgramTest, KeysTypedAheadThroughTheWarehouseChoiceAreKept) {
  const DemoInstallation withProducts("--products 20");
  TerminalSession gm(in(withProducts));
  logIn(gm, "ADMIN", withProducts);
  for (int attempt = 0; attempt < 5; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    for (const char* choice : {"3", "1", "2"}) {
      gm.type(choice);
      gm.press("Enter");
    }
    ASSERT_TRUE(gm.waitFor("Numer"));
    gm.type("1\rD\r");
    ASSERT_TRUE(gm.waitFor("rezygnacja z dopisywania"));
    gm.press("Escape");  // the new header left
    ASSERT_TRUE(gm.waitFor("Szukaj Następny Poprzedni Dopisz"));
    for (int i = 0; i < 3; ++i) gm.press("Escape");  // the register and the document menus
    ASSERT_TRUE(gm.waitFor("Zakończenie pracy modułu"));
  }
  gm.press("Escape");
  endWork(gm);
}

// What a print needs in the installation: the form "{PW1" of internal
// receipts in the data set's folder, the printer drivers, and - in a
// settings store of its own, which `prelude` hands to the program - a text
// printer whose target is the device file `device`.
struct PrintSetUp {
  explicit PrintSetUp(const DemoInstallation& installation)
      : device(installation.file("DRUKARKA.OUT")), settings(installation.file("print-settings")) {
    const std::string folder = installation.file("DANE/F01/");
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    writeTestForm(folder, "PW1", 60,
                  {{"PRZYJECIE WEWNETRZNE NR", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}},
                  {{"trim(DO->NRDOK)", "", 1, 25}, {"", "", 2, 1, "SPE"}, {"", "", 3, 1, "SPE"},
                   {"", "", 4, 1, "SPE"}, {"", "", 5, 1, "SPE"}, {"", "", 6, 1, "SPE"}, {"", "", 7, 1, "SPE"},
                   {"F_TYTUL", "", 1, 45}, {"NWAGA", "9.999", 1, 52}},
                  {{"F_TYTUL", xbase::Value("WZOR")}});
    writeFile(installation.file("QD/INSTAL/PRINTERS.CFG"),
              "1,2,3,4,5,6\r\nnazwa,opis,init,reset\r\nEPSON,Epson LQ,27 64,27 64 18,13 10,12\r\n");
    writeFile(device, "");
    output::PrinterRecord printer;
    printer.kind = output::PrinterKind::RawText;
    printer.target = device;
    printer.listName = "DRUKARKA";
    printer.driver = "EPSON";
    const SettingsDirScope scope(settings);
    EXPECT_TRUE(native::registry::write(session::ParameterStore::printersPath(""),
                                        xbase::Value(xbase::a2s(xbase::Value::makeArray({printer.toValue()})))));
  }
  std::string prelude() const { return "export GM_SETTINGS_DIR=" + shellQuoted(settings); }

  std::string device, settings;
};

TEST_F(ProgramTest, ANewDocumentIsPrintedOntoTheFormOfItsKind) {
  const DemoInstallation withProducts("--products 3");
  const PrintSetUp print(withProducts);
  allowPrinting(withProducts.root(), "ADMIN");
  TerminalSession::Options options = in(withProducts);
  options.prelude = print.prelude();
  TerminalSession gm(options);
  logIn(gm, "ADMIN", withProducts);
  newInternalReceiptPosition(gm);
  gm.type("3");
  gm.press("Enter");
  gm.type("2");
  gm.press("Enter");
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("   1 000001"));
  gm.press("Escape");  // no next position
  gm.press("Escape");  // the header register
  ASSERT_TRUE(gm.waitFor("Szukaj Następny Poprzedni Dopisz"));
  gm.press("F9");
  ASSERT_TRUE(gm.waitFor("1 Pełny dokument"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("FORMULARZE")) << gm.screen();  // the demo's forms of the kind beside this one
  gm.press("Enter");                                      // "{PW1", the first
  ASSERT_TRUE(gm.waitFor("4 Ilość kopii")) << gm.screen();
  gm.press("Escape");  // the print menu
  const std::string printed = readFile(print.device);
  EXPECT_NE(printed.find("PRZYJECIE WEWNETRZNE NR"), std::string::npos) << printed;
  EXPECT_NE(printed.find("000001"), std::string::npos) << printed;
  EXPECT_NE(printed.find(std::string(60, '=')), std::string::npos) << printed;
  EXPECT_NE(printed.find("WZOR   "), std::string::npos) << printed;  // a value of the form's own definition
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
