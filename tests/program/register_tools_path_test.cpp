// The real program gm in a terminal along two tools of the working
// document register: Alt+F3 on an issue of 30 bottles writes its crates into
// the packaging warehouse as one document, chosen in a dialog that asks the
// kind, the operation kind and the way of telling with OK; F10 on a
// receipt's position of 3 takes the serials typed one under another in a
// box and, confirmed with End in their list, leaves three positions of one
// unit; the percentage change of a receipt's purchase prices skips the
// position another process holds and changes the other; Tab on a new
// position's quantity takes the scale's reading, less the weight of the
// packaging receipt chosen from the supplier's. The warehouse is chosen in
// a box one row high. Each path ends the work and checks that the terminal
// was given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/child_process.h"
#include "support/data_set_builder.h"
#include "support/mem_file_values.h"
#include "warehouse/cards/price_change_log.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/tools/packaging_document.h"
#include "warehouse/documents/tools/service_tables.h"
#include "warehouse/documents/warehouses.h"

namespace gm::testing {
namespace {

using catalogue::trimmed;

// A package and its weight (WAGA).
struct WeighedPackage {
  std::string index, name, unit;  // SWW, NAZWA, JEDNMIARY
  double weight = 0;              // WAGA

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("NAZWA", r.name), f("JEDNMIARY", r.unit), f("WAGA", r.weight);
  }
};

// Warehouse 7, whose packages go to warehouse 8; bottles BUT come 24 to a
// crate SKRZ of 1.5 kg; an issue of 30 bottles and a receipt of 3, both of
// warehouse 7 and of the contractor HURTOWNIA.
class RegisterToolsPathTest : public ProgramTest {
 protected:
  RegisterToolsPathTest() {
    app::registerProgramFunctions();
    inDataSet([] {
      using documents::WarehouseRecord;
      appendRecord(documents::kWarehousesTable, WarehouseRecord{"M  7", "", false, "Napoje", false, "  8"});
      appendRecord(documents::kWarehousesTable, WarehouseRecord{"M  8", "", false, "Opakowania"});
      appendRecord(kProductsTable, documents::PackagedProduct{"BUT", "Woda", "szt", "", "SKRZ", 24});
      appendRecord(kProductsTable, WeighedPackage{"SKRZ", "Skrzynka", "szt", 1.5});
      const documents::SetTables working = documents::tablesOf(documents::DocumentSet::Working);
      for (const auto& [kind, sign, quantity] : {std::tuple{"WZ", "-", 30.0}, std::tuple{"PZ", "+", 3.0}}) {
        documents::DocumentHeader header;
        header.key = documents::DocumentKey{"M", "  7", kind, sign, "00/0000009", "", ""};
        header.date = xbase::today();
        header.contractor = "HURTOWNIA";
        appendRecord(working.headers, header);
        documents::DocumentPosition p;
        p.key = header.key;
        p.position = documents::positionNumber(1);
        p.date = header.date;
        p.index = "BUT";
        p.quantity = quantity;
        p.price = 2;
        appendRecord(working.positions, p);
      }
    });
  }

  void inDataSet(const std::function<void()>& body) {
    xbase::Context context;
    xbase::ContextScope scope(context);
    useFirstDataSet(installation_.root());
    body();
  }

  // The live working positions of the warehouse, each as `shown` gives it.
  std::vector<std::string> positionsOf(const char* warehouse,
                                       const std::function<std::string(const documents::DocumentPosition&)>& shown) {
    std::vector<std::string> found;
    inDataSet([&] {
      catalogue::TableUse use(documents::tablesOf(documents::DocumentSet::Working).positions, "");
      if (!use) return;
      const catalogue::RecordMap<documents::DocumentPosition> map(use->layout());
      for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
        use->goTo(recno);
        const documents::DocumentPosition p = map.read(*use);
        if (!use->deleted() && p.key.warehouse == warehouse) found.push_back(shown(p));
      }
    });
    return found;
  }

  // The working positions of the warehouse: index, quantity and serial.
  std::vector<std::string> positionsOf(const char* warehouse) {
    return positionsOf(warehouse, [](const documents::DocumentPosition& p) {
      return trimmed(p.index) + " " + std::to_string(static_cast<int>(p.quantity)) + " " + trimmed(p.serial);
    });
  }

  // The working receipts' positions of the warehouse: index, quantity and
  // price.
  std::vector<std::string> receiptPositionsOf(const char* warehouse) {
    std::vector<std::string> found = positionsOf(warehouse, [](const documents::DocumentPosition& p) {
      if (p.key.kind != "PZ") return std::string();
      char line[64];
      std::snprintf(line, sizeof line, "%s %.3f %.2f", trimmed(p.index).c_str(), p.quantity, p.price);
      return std::string(line);
    });
    std::erase(found, std::string());
    return found;
  }

  // The administrator logged in; from the main menu "3 Obsługa
  // Dokumentów", "1 Dokumenty robocze" and the kind's line; warehouse 7
  // typed in its box, which stands one row high on rows 10 to 12.
  void openRegisterOfWarehouseSeven(TerminalSession& gm, const char* kindLine, const char* title) {
    logIn(gm, "ADMIN");
    for (const char* choice : {"3", "1", kindLine}) {
      gm.type(choice);
      gm.press("Enter");
    }
    ASSERT_TRUE(gm.waitFor("Numer"));
    std::vector<std::string> rows;
    std::istringstream lines(gm.screen());
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    ASSERT_GT(rows.size(), 12u) << gm.screen();
    EXPECT_NE(rows[11].find("Magazyn  Numer"), std::string::npos) << gm.screen();
    EXPECT_NE(rows[10].find("═══"), std::string::npos) << gm.screen();
    EXPECT_NE(rows[12].find("═══"), std::string::npos) << gm.screen();
    gm.type("7");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor(title)) << gm.screen();
  }

  // The scale's weight file under the program's directory: 12.5 g and
  // 7.5 g; its folder.
  std::string scaleReading() const {
    const std::string scale = installation_.file("home/waga");
    std::filesystem::create_directories(scale);
    std::ofstream(scale + "/waga.txt") << "12.5g\r\n7.5g\r\n";
    return scale;
  }

  // From the receipt's register: a new position of BUT, the form at its
  // quantity (the position number proposed, no barcode, the index, the
  // operation kind, the accounts and the purchase code passed).
  static void startPositionOfBottles(TerminalSession& gm) {
    gm.press("F2");
    ASSERT_TRUE(gm.waitFor("DOK.RAZEM:")) << gm.screen();
    gm.type("D");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Kod kres.:")) << gm.screen();
    gm.press("Enter");
    gm.press("Enter");
    gm.type("BUT");
    for (int i = 0; i < 5; ++i) gm.press("Enter");
  }

  // The register, the kind menu, the document menu and the main menu
  // left, each key after the window the key before closed; the work ended.
  static void leaveRegisterAndEndWork(TerminalSession& gm) {
    for (const char* window : {"Szukaj Następny Poprzedni", "1 Wszystkie dokumenty", "1 Dokumenty robocze"}) {
      gm.press("Escape");
      ASSERT_TRUE(gm.waitForGone(window)) << gm.screen();
    }
    gm.press("Escape");
    endWork(gm);
  }

  static constexpr int kProductsTable = 71;
  // The receipt's position: the second record of the working positions.
  static constexpr std::uint32_t kReceiptPosition = 2;
};

TEST_F(RegisterToolsPathTest, AltF3WritesTheCratesOfAnIssueIntoThePackagingWarehouse) {
  TerminalSession gm(inInstallation());
  openRegisterOfWarehouseSeven(gm, "4", "Dokumenty robocze WZ");
  gm.press("M-F3");
  ASSERT_TRUE(gm.waitFor("Czy utworzyć dokument z opakowaniami w mag.:  8")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Komunikat o utworzeniu ( ) razem dokument")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("[Przerwij]")) << gm.screen();
  gm.press("Enter");  // the kind proposed
  gm.press("Enter");  // the operation kind proposed
  gm.press("Space");  // "razem dokument"
  gm.press("Enter");
  gm.press("Enter");
  gm.press("Enter");  // OK
  ASSERT_TRUE(gm.waitFor("Dopisano dokument opakowań: WZ- ")) << gm.screen();
  gm.press("Enter");
  EXPECT_EQ(gm.drawnPastEdges(), "");
  EXPECT_EQ(positionsOf("  8"), (std::vector<std::string>{"SKRZ 2 "}));
  leaveRegisterAndEndWork(gm);
}

TEST_F(RegisterToolsPathTest, F10SplitsAReceiptsPositionByItsSerials) {
  TerminalSession gm(inInstallation());
  openRegisterOfWarehouseSeven(gm, "2", "Dokumenty robocze PZ");
  gm.press("F2");
  ASSERT_TRUE(gm.waitFor("DOK.RAZEM:")) << gm.screen();
  gm.press("F10");
  ASSERT_TRUE(gm.waitFor("podaj nr seryjne")) << gm.screen();
  for (const char* serial : {"A", "B", "C"}) {
    gm.type(serial);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Enter - aktualizacja, END - zatwierdzenie")) << gm.screen();
  gm.press("End");
  ASSERT_TRUE(gm.waitForGone("Enter - aktualizacja")) << gm.screen();
  EXPECT_EQ(gm.drawnPastEdges(), "");
  EXPECT_EQ(positionsOf("  7"), (std::vector<std::string>{"BUT 30 ", "BUT 1 A", "BUT 1 B", "BUT 1 C"}));
  gm.press("Escape");  // the positions register
  leaveRegisterAndEndWork(gm);
}


// The percentage change of a receipt's purchase prices from the special
// functions menu while another process holds the lock of its first
// position: the other position is raised, the held one keeps its price,
// and no message is shown.
TEST_F(RegisterToolsPathTest, ThePercentageChangeSkipsAPositionAnotherProcessHolds) {
  const documents::SetTables working = documents::tablesOf(documents::DocumentSet::Working);
  inDataSet([&] {
    catalogue::TableUse use(working.positions, "");
    const catalogue::RecordMap<documents::DocumentPosition> map(use->layout());
    use->goTo(kReceiptPosition);
    documents::DocumentPosition second = map.read(*use);
    second.position = documents::positionNumber(2);
    second.price = 4;
    appendRecord(working.positions, second);
  });
  Signal held, done;
  ChildProcess holder([&] {
    bool waited = false;
    inDataSet([&] {
      catalogue::TableUse use(working.positions, "");
      if (!use || !use->lockRecord(kReceiptPosition)) return;
      held.post();
      waited = done.wait(120000);
    });
    return waited;
  });
  ASSERT_TRUE(held.wait(20000));
  TerminalSession gm(inInstallation());
  openRegisterOfWarehouseSeven(gm, "2", "Dokumenty robocze PZ");
  gm.type("F");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Procentowa zmiana ceny zakupu")) << gm.screen();
  gm.press("End");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Podaj procent zmiany:")) << gm.screen();
  gm.press("C-y");
  gm.type("10");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Program doda do każdej ceny 10,00 procent")) << gm.screen();
  gm.type("W");
  ASSERT_TRUE(gm.waitForGone("Program doda")) << gm.screen();
  ASSERT_TRUE(gm.waitForGone("Procentowa zmiana ceny zakupu")) << gm.screen();
  EXPECT_EQ(gm.screen().find("stanowisku"), std::string::npos) << gm.screen();
  // The positions as their register shows them, and as stored.
  gm.press("F2");
  ASSERT_TRUE(gm.waitFor("4,40")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("2,00")) << gm.screen();
  EXPECT_EQ(receiptPositionsOf("  7"), (std::vector<std::string>{"BUT 3.000 2.00", "BUT 3.000 4.40"}));
  EXPECT_EQ(gm.drawnPastEdges(), "");
  done.post();
  EXPECT_TRUE(holder.wait());
  gm.press("Escape");  // the positions register
  ASSERT_TRUE(gm.waitForGone("DOK.RAZEM:")) << gm.screen();
  leaveRegisterAndEndWork(gm);
}

// Tab on the quantity of a receipt's new position reads the scale's weight
// file under the program's directory (12.5 g and 7.5 g); with no packaging
// receipt of the supplier "Dalej" takes the gross weight as the quantity,
// with its remark, and the reading is renamed so that it is used once.
TEST_F(RegisterToolsPathTest, TabOnAReceiptsQuantityTakesTheScalesReading) {
  const std::string scale = scaleReading();
  TerminalSession gm(inInstallation());
  openRegisterOfWarehouseSeven(gm, "2", "Dokumenty robocze PZ");
  startPositionOfBottles(gm);
  gm.press("Tab");
  ASSERT_TRUE(gm.waitFor("Brak PZ z opakowaniami")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Dalej  Rezygnacja")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Ilość :       20,000")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Uwagi :Brutto:20 Opak:0")) << gm.screen();
  gm.press("Enter");
  gm.type("1");
  gm.press("PageDown");
  gm.press("Enter");  // "Czy poprawnie?" - Tak
  ASSERT_TRUE(gm.waitFor("   2 BUT")) << gm.screen();
  EXPECT_EQ(receiptPositionsOf("  7"), (std::vector<std::string>{"BUT 3.000 2.00", "BUT 20.000 1.00"}));
  EXPECT_FALSE(std::filesystem::exists(scale + "/waga.txt"));
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");  // the next position's form
  ASSERT_TRUE(gm.waitForGone("Kod kres.:")) << gm.screen();
  gm.press("Escape");  // the positions register
  ASSERT_TRUE(gm.waitForGone("DOK.RAZEM:")) << gm.screen();
  leaveRegisterAndEndWork(gm);
}

// With a packaging receipt of the supplier in the packaging warehouse -
// the crates of a new position of 48 bottles, written by Alt+F3 - Tab on
// the next position's quantity lists the supplier's packaging receipts
// under their title; Esc there takes nothing; the one chosen gives the
// tare, its crates' weight, which the quantity is the scale's reading
// less, and its number goes into the remark.
TEST_F(RegisterToolsPathTest, TabOnAReceiptsQuantityTakesTheTareOfThePackagingReceiptChosen) {
  const std::string scale = scaleReading();
  TerminalSession gm(inInstallation());
  openRegisterOfWarehouseSeven(gm, "2", "Dokumenty robocze PZ");
  // The position saved at a price of 1 and the positions left.
  const auto saveAndLeave = [&gm](const char* line) {
    gm.press("Enter");
    gm.type("1");
    gm.press("PageDown");
    gm.press("Enter");  // "Czy poprawnie?" - Tak
    ASSERT_TRUE(gm.waitFor(line)) << gm.screen();
    gm.press("Escape");  // the next position's form
    ASSERT_TRUE(gm.waitForGone("Kod kres.:")) << gm.screen();
    gm.press("Escape");  // the positions register
    ASSERT_TRUE(gm.waitForGone("DOK.RAZEM:")) << gm.screen();
  };
  startPositionOfBottles(gm);
  gm.type("48");
  saveAndLeave("   2 BUT");
  gm.press("M-F3");
  ASSERT_TRUE(gm.waitFor("Czy utworzyć dokument z opakowaniami w mag.:  8")) << gm.screen();
  for (const char* key : {"Enter", "Enter", "Space", "Enter", "Enter", "Enter"}) gm.press(key);  // "razem dokument"
  ASSERT_TRUE(gm.waitFor("Dopisano dokument opakowań: PZ+ ")) << gm.screen();
  gm.press("Enter");
  startPositionOfBottles(gm);
  // Esc in the list leaves the quantity and the reading as they were
  gm.press("Tab");
  ASSERT_TRUE(gm.waitFor("z magazynu   8 dla klienta HURTOWNIA")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Dokumenty z opakowaniami")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("Dokumenty z opakowaniami")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Ilość :        0,000")) << gm.screen();
  EXPECT_TRUE(std::filesystem::exists(scale + "/waga.txt"));
  char receipt[16];  // the packaging receipt: the first number of the year
  std::snprintf(receipt, sizeof receipt, "PZ+ %02d/0000001", xbase::today().year() % 100);
  gm.press("Tab");
  ASSERT_TRUE(gm.waitFor(receipt)) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Ilość :       17,000")) << gm.screen();
  EXPECT_TRUE(gm.waitFor(std::string("Uwagi :Brutto:20 Opak:3   8PZ+") + (receipt + 4))) << gm.screen();
  saveAndLeave("   3 BUT");
  EXPECT_EQ(receiptPositionsOf("  7"),
            (std::vector<std::string>{"BUT 3.000 2.00", "BUT 48.000 1.00", "BUT 17.000 1.00"}));
  EXPECT_FALSE(std::filesystem::exists(scale + "/waga.txt"));
  EXPECT_EQ(gm.drawnPastEdges(), "");
  leaveRegisterAndEndWork(gm);
}

// "6 Obsługa raportu o zmianie cen w KP" of the document menu, for the
// administrator and for the clerk: "TAK" and "Ekran" preview the log of
// 20 entries in a box on rows 3 to 23, the headings on its first row and
// 18 entries from row 5, a mark telling of more below.
TEST_F(RegisterToolsPathTest, ThePriceChangeReportIsPreviewedInItsBox) {
  inDataSet([] {
    cards::PriceChangeLog log(6);
    for (int i = 1; i <= 20; ++i) {
      char index[8];
      std::snprintf(index, sizeof index, "I%02d", i);
      ASSERT_TRUE(log.add({xbase::Date::fromYmd(2026, 3, 4), index, "Detal", 10.0 + i, 14.25}));
    }
  });
  for (const char* user : {"ADMIN", "OPERATOR"}) {
    SCOPED_TRACE(user);
    TerminalSession gm(inInstallation());
    logIn(gm, user);
    gm.type("3");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("6 Obsługa raportu o zmianie cen w KP")) << gm.screen();
    gm.type("6");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Czy drukować raport?")) << gm.screen();
    gm.press("Enter");  // "TAK"
    ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Zakończ_przeglądanie")) << gm.screen();
    std::vector<std::string> rows;
    std::istringstream lines(gm.screen());
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    ASSERT_GT(rows.size(), 23u) << gm.screen();
    const std::vector<std::pair<int, std::string>> expected{
        {3, "┌──────"},
        {4, "│Sww    Rodz.ceny      Cena z KC     Nowa cena Data"},
        {5, "│I01    Detal              11,00         14,25 04.03.2026"},
        {22, "│I18    Detal              28,00         14,25 04.03.2026"},
        {23, "└──────"}};
    for (const auto& [row, text] : expected)
      EXPECT_EQ(rows[static_cast<std::size_t>(row)].rfind(text, 0), 0u) << row << "\n" << gm.screen();
    EXPECT_EQ(rows[4].substr(rows[4].size() - 3), "│") << gm.screen();
    EXPECT_EQ(rows[22].substr(rows[22].size() - 2), "»") << gm.screen();
    EXPECT_EQ(gm.drawnPastEdges(), "");
    gm.press("Escape");  // the preview
    ASSERT_TRUE(gm.waitForGone("Zakończ_przeglądanie")) << gm.screen();
    if (gm.screen().find("Dostosowanie") != std::string::npos) {
      gm.press("Escape");  // the output chooser
      ASSERT_TRUE(gm.waitForGone("Dostosowanie")) << gm.screen();
    }
    gm.press("Escape");  // the document menu
    ASSERT_TRUE(gm.waitForGone("1 Dokumenty robocze")) << gm.screen();
    gm.press("Escape");
    endWork(gm);
  }
}

// The service module's orders in its folder: Z0001 and Z0003 open, Z0002
// invoiced; Z0001 has three parts of 2 pieces each. Warehouse 8 is the
// service warehouse.
class ServiceOrdersPathTest : public RegisterToolsPathTest {
 protected:
  ServiceOrdersPathTest() {
    const std::string folder = installation_.file("serwis");
    std::filesystem::create_directories(folder);
    setMemFileValues(installation_.file("DANE/F01/GMMEM.MEM"),
                     {{"MEMDMM", xbase::Value("T")},
                      {"MEMSERWIS", xbase::Value("T")},
                      {"MEMPSERWIS", xbase::Value(folder)},
                      {"MEMSERWM", xbase::Value("  8")}});
    inDataSet([&] {
      std::vector<documents::PartLine> parts;
      for (const char* index : {"P1", "P2", "P3"}) {
        documents::PartLine line = servicePart("Z0001", index, 2);
        line.name = documents::toServiceText(catalogue::polish("Część ") + index);
        line.netPrice = 10;
        line.grossSalePrice = 24.6;
        line.vat = "23";
        parts.push_back(line);
      }
      writeServiceTables(folder,
                         {{"26", "Z0001", "WA12345", "KOWALSKI", "", ""},
                          {"26", "Z0002", "WB777", "NOWAK", "FV/1", ""},
                          {"26", "Z0003", "WC888", "ZIELINSKI", "", ""}},
                         parts);
    });
  }

  // The working headers of the kind: warehouse, counter-warehouse and work
  // order.
  std::vector<std::string> headersOf(const char* kind) {
    std::vector<std::string> found;
    inDataSet([&] {
      catalogue::TableUse use(documents::tablesOf(documents::DocumentSet::Working).headers, "");
      if (!use) return;
      const catalogue::RecordMap<documents::DocumentHeader> map(use->layout());
      for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
        use->goTo(recno);
        const documents::DocumentHeader h = map.read(*use);
        if (!use->deleted() && h.key.kind == kind)
          found.push_back(trimmed(h.key.warehouse) + ">" + trimmed(h.key.counterWarehouse) + " " + trimmed(h.workOrder));
      }
    });
    return found;
  }
};

// F5 "4 Generowanie MM dla serwisu" in the transfers' register: the
// warehouses proposed (the service warehouse gives), the number and date,
// the open orders listed, the parts marked in the order's list become the
// positions of a working MM out of the service warehouse; the register is
// drawn again without an error.
TEST_F(ServiceOrdersPathTest, TheMarkedPartsOfAnOrderBecomeATransferOutOfTheServiceWarehouse) {
  TerminalSession gm(inInstallation());
  openRegisterOfWarehouseSeven(gm, "6", "Dokumenty robocze MM");
  gm.press("F5");
  ASSERT_TRUE(gm.waitFor("4 Generowanie MM dla serwisu")) << gm.screen();
  gm.type("4");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Magazyn wyda    :  8")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Magazyn przyjmie:  7")) << gm.screen();
  gm.press("Enter");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Nr dokumentu:")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Magazyn wyda:  8")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Data:        ")) << gm.screen();
  gm.press("Enter");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("  Nr zlecenia   Nr rej.    Klient Faktura")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Z0001     /26 WA12345    KOWALSKI")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Z0003     /26 WC888      ZIELINSKI")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Z0002"), std::string::npos) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor(" Specyfikacja zlecenia Z0001/26 ")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Indeks          Nazwa                          Ilość  Jedn")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("P2              Część P2                         2.00 szt")) << gm.screen();
  for (const char* key : {"Space", "Down", "Down", "Space", "Enter"}) gm.press(key);
  ASSERT_TRUE(gm.waitForGone("Specyfikacja zlecenia")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Szukaj Następny Poprzedni")) << gm.screen();
  EXPECT_EQ(gm.screen().find("ERRORLOG"), std::string::npos) << gm.screen();
  EXPECT_EQ(headersOf("MM"), std::vector<std::string>{"8>7 26Z0001"});
  EXPECT_EQ(positionsOf("  8",
                        [](const documents::DocumentPosition& p) {
                          char line[64];
                          std::snprintf(line, sizeof line, "%s %.3f %.2f %.2f", trimmed(p.index).c_str(), p.quantity,
                                        p.price, p.salePrice);
                          return std::string(line);
                        }),
            (std::vector<std::string>{"P1 2.000 10.00 20.00", "P3 2.000 10.00 20.00"}));
  EXPECT_EQ(gm.drawnPastEdges(), "");
  leaveRegisterAndEndWork(gm);
}

// Tab on the work order of a new MM lists the open service orders; the one
// chosen is saved with the header.
TEST_F(ServiceOrdersPathTest, TabOnAnMmsWorkOrderChoosesAnOpenServiceOrder) {
  TerminalSession gm(inInstallation());
  openRegisterOfWarehouseSeven(gm, "6", "Dokumenty robocze MM");
  gm.type("D");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Zlecenie :")) << gm.screen();
  gm.press("Enter");  // the number drawn
  gm.press("Enter");  // today
  gm.type("8");       // the counter-warehouse
  gm.press("Enter");
  gm.press("Enter");  // no consignment note
  gm.press("Enter");  // no contractor
  gm.press("Tab");
  ASSERT_TRUE(gm.waitFor("  Nr zlecenia   Nr rej.    Klient Faktura")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Z0002"), std::string::npos) << gm.screen();
  gm.press("Down");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitForGone("Nr zlecenia   Nr rej.")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Zlecenie :26Z0003")) << gm.screen();
  gm.press("PageDown");
  gm.press("Enter");  // "Czy poprawnie?" - Tak
  ASSERT_TRUE(gm.waitFor("Kod kres.:")) << gm.screen();  // the positions, a new one's form open
  EXPECT_EQ(headersOf("MM"), std::vector<std::string>{"7>8 26Z0003"});
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");  // the position's form
  ASSERT_TRUE(gm.waitForGone("Kod kres.:")) << gm.screen();
  gm.press("Escape");  // the positions register
  ASSERT_TRUE(gm.waitForGone("DOK.RAZEM:")) << gm.screen();
  leaveRegisterAndEndWork(gm);
}

}  // namespace
}  // namespace gm::testing
