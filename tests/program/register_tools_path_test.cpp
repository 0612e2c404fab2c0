// The real program gm in a terminal along two tools of the working
// document register: Alt+F3 on an issue of 30 bottles writes its crates into
// the packaging warehouse as one document, chosen in a dialog that asks the
// kind, the operation kind and the way of telling with OK; F10 on a
// receipt's position of 3 takes the serials typed one under another in a
// box and, confirmed with End in their list, leaves three positions of one
// unit. The warehouse is chosen in a box one row high. Each path ends the
// work and checks that the terminal was given back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/tools/packaging_document.h"
#include "warehouse/documents/warehouses.h"

namespace gm::testing {
namespace {

using catalogue::trimmed;

// Warehouse 7, whose packages go to warehouse 8; bottles BUT come 24 to a
// crate SKRZ; an issue of 30 bottles and a receipt of 3, both of
// warehouse 7.
class RegisterToolsPathTest : public ProgramTest {
 protected:
  RegisterToolsPathTest() {
    app::registerProgramFunctions();
    inDataSet([] {
      using documents::WarehouseRecord;
      appendRecord(documents::kWarehousesTable, WarehouseRecord{"M  7", "", false, "Napoje", false, "  8"});
      appendRecord(documents::kWarehousesTable, WarehouseRecord{"M  8", "", false, "Opakowania"});
      appendRecord(kProductsTable, documents::PackagedProduct{"BUT", "Woda", "szt", "", "SKRZ", 24});
      appendRecord(kProductsTable, documents::PackagedProduct{"SKRZ", "Skrzynka", "szt", "", "", 0});
      const documents::SetTables working = documents::tablesOf(documents::DocumentSet::Working);
      for (const auto& [kind, sign, quantity] : {std::tuple{"WZ", "-", 30.0}, std::tuple{"PZ", "+", 3.0}}) {
        documents::DocumentHeader header;
        header.key = documents::DocumentKey{"M", "  7", kind, sign, "00/0000009", "", ""};
        header.date = xbase::today();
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

  // The working positions of the warehouse: index, quantity and serial.
  std::vector<std::string> positionsOf(const char* warehouse) {
    std::vector<std::string> found;
    inDataSet([&] {
      catalogue::TableUse use(documents::tablesOf(documents::DocumentSet::Working).positions, "");
      if (!use) return;
      const catalogue::RecordMap<documents::DocumentPosition> map(use->layout());
      for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
        use->goTo(recno);
        const documents::DocumentPosition p = map.read(*use);
        if (!use->deleted() && p.key.warehouse == warehouse)
          found.push_back(trimmed(p.index) + " " + std::to_string(static_cast<int>(p.quantity)) + " " +
                          trimmed(p.serial));
      }
    });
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

  // The register, the kind menu, the document menu and the main menu
  // left; the work ended.
  static void leaveRegisterAndEndWork(TerminalSession& gm) {
    for (int i = 0; i < 4; ++i) gm.press("Escape");
    endWork(gm);
  }

  static constexpr int kProductsTable = 71;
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

}  // namespace
}  // namespace gm::testing
