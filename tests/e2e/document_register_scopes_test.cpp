// The document register in each of its scopes, from the main menu: one
// warehouse or all of them, one kind or every kind, the working and the
// approved set and the archive. A header added in any scope is listed
// with its positions after the form; the documents of a scope are listed
// and their positions shown (F2) however the register was opened. The
// warehouse is chosen in a box one row high.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entry_session.h"
#include "screen_boxes.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/warehouses.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

constexpr int kWorkingHeaders = 78, kWorkingPositions = 79;
constexpr const char* kSupplier = "HURTOWNIA NOWA";

// The demo with its documents of every kind in two warehouses.
const warehouse::DemoDataSize kDemo{20, 200, 2};

class DocumentRegisterScopesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Suppliers are typed freely.
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")},
                         {"MEMARCH", xbase::Value("T")}});
  }

  static void choose(ProgramRun& run, const char* line) {
    run.type(line);
    run.key(Enter);
  }

  // "3 Obsługa Dokumentów", the set's line, the kind's line and the
  // warehouse: typed, or none and "TAK" to every warehouse.
  static void openRegister(ProgramRun& run, const char* set, const char* kindLine, const char* warehouse) {
    for (const char* line : {"3", set, kindLine}) choose(run, line);
    choose(run, warehouse);
    if (warehouse[0] == '\0') run.key(Enter);  // "Czy wszystkie magazyny?" - TAK
  }

  // From the register: the register, the kind menu, the document menu and
  // the main menu closed, the end of work confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 4; ++i) run.key(Esc);
    run.key(Enter);
  }

  std::vector<documents::DocumentHeader> added() {
    std::vector<documents::DocumentHeader> found;
    for (const auto& h : liveRecords<documents::DocumentHeader>(installation_.root(), kWorkingHeaders))
      if (catalogue::trimmed(h.contractor) == kSupplier) found.push_back(h);
    return found;
  }

  // A PZ of warehouse 1 added from the working register of PZ with the
  // scope given, one position entered under it; the snapshots of its
  // positions register at its start and at its end, and of the header
  // register afterwards.
  std::vector<std::string> addReceipt(bool everyWarehouse) {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    openRegister(run, "1", "2", everyWarehouse ? "" : "1");
    choose(run, "D");
    if (everyWarehouse) {
      choose(run, "M");
      choose(run, "1");
    }
    run.key(Enter);  // the number drawn
    run.key(Enter);  // today
    run.type(kSupplier);
    run.key(PgDn);
    run.key(Enter);      // "Czy poprawnie?" - Tak
    run.key(kSnapshot);  // the positions register of the new document
    run.key(Enter);      // the position number proposed
    run.key(Enter);      // no barcode
    choose(run, "000001");
    for (int i = 0; i < 4; ++i) run.key(Enter);  // operation kind, accounts and the purchase or sale code
    choose(run, "2");
    run.type("3");
    run.key(PgDn);
    run.key(Enter);      // "Czy poprawnie?" - Tak
    run.key(Esc);        // no next position
    run.key(kSnapshot);  // the document with its position
    run.key(Esc);
    run.key(kSnapshot);  // the header register again
    leave(run);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    return run.snapshots();
  }

  Installation installation_{kDemo};
};

// A PZ added with the register limited to warehouse 1, to warehouse 1
// chosen from the user's warehouses, and with every warehouse (where the
// form asks the unit and the warehouse): its positions open at once under
// its heading, take a position, and the header register lists it
// afterwards; the register of every kind lists it in each scope too.
TEST_F(DocumentRegisterScopesTest, ANewHeaderIsListedWithItsPositionsInEveryScope) {
  const struct {
    const char* name;
    bool everyWarehouse;
    const char* usersWarehouses;  // MEMJO: the warehouses kept to the user's
  } scopes[] = {{"warehouse 1", false, "N"}, {"warehouse 1 of the user's", false, "T"}, {"every warehouse", true, "N"}};
  for (const auto& [name, everyWarehouse, usersWarehouses] : scopes) {
    SCOPED_TRACE(name);
    setModuleParameters({{"MEMJO", xbase::Value(usersWarehouses)}});
    const std::size_t before = added().size();
    const std::vector<std::string> snapshots = addReceipt(everyWarehouse);
    const std::vector<documents::DocumentHeader> headers = added();
    ASSERT_EQ(headers.size(), before + 1);
    const documents::DocumentHeader& h = headers.back();
    EXPECT_EQ(catalogue::trimmed(h.key.warehouse), "1");
    const std::string number = catalogue::trimmed(h.key.number);
    const auto positions = liveRecords<documents::DocumentPosition>(installation_.root(), kWorkingPositions);
    const auto own = std::count_if(positions.begin(), positions.end(), [&](const documents::DocumentPosition& p) {
      return p.key == h.key && catalogue::trimmed(p.index) == "000001" && p.quantity == 2 && p.price == 3;
    });
    EXPECT_EQ(own, 1);
    ASSERT_EQ(snapshots.size(), 3u);
    const std::string heading = "Dokument: PZ+ " + number;
    EXPECT_TRUE(holds(snapshots[0], heading)) << snapshots[0];
    EXPECT_FALSE(holds(snapshots[0], "Brak dokumentu")) << snapshots[0];
    EXPECT_TRUE(holds(snapshots[1], heading)) << snapshots[1];
    EXPECT_TRUE(holds(snapshots[1], "000001")) << snapshots[1];
    EXPECT_TRUE(holds(snapshots[2], "M  1 " + number)) << snapshots[2];
    EXPECT_TRUE(holds(snapshots[2], kSupplier)) << snapshots[2];

    ProgramRun everyKind(installation_);
    everyKind.login("ADMIN", installation_.password("ADMIN"));
    openRegister(everyKind, "1", "1", everyWarehouse ? "" : "1");
    everyKind.key(kSnapshot);
    leave(everyKind);
    ASSERT_EQ(everyKind.run({}), 0) << everyKind.screenText();
    EXPECT_TRUE(holds(everyKind.snapshots().at(0), "M  1 PZ  " + number)) << everyKind.snapshots()[0];
  }
}

// The approved documents of one kind over every warehouse, and the
// archive's (Shift+F8; the demo keeps its archive with the approved
// documents): listed, and F2 shows the first one's positions.
TEST_F(DocumentRegisterScopesTest, TheApprovedAndArchivedDocumentsOfEveryWarehouseShowTheirPositions) {
  for (const int switchKey : {0, console::key::shiftF(8)}) {
    SCOPED_TRACE(switchKey == 0 ? "approved" : "archive");
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    openRegister(run, "3", "2", "");
    if (switchKey != 0) run.key(switchKey);
    run.key(kSnapshot);
    run.key(console::key::f(2));
    run.key(kSnapshot);
    run.key(Esc);
    leave(run);
    ASSERT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 2u);
    EXPECT_TRUE(holds(run.snapshots()[0], ">M  1 ")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[1], "Dokument: PZ+ ")) << run.snapshots()[1];
    EXPECT_TRUE(holds(run.snapshots()[1], ">   1 0000")) << run.snapshots()[1];
    EXPECT_FALSE(holds(run.snapshots()[1], "Brak dokumentu")) << run.snapshots()[1];
  }
}

// The warehouse box stands one row high between its frame's lines: rows 10
// to 12 as a register opens, 11 to 13 from F7, where a clerk typing a
// warehouse that is not his is refused.
TEST_F(DocumentRegisterScopesTest, TheWarehouseBoxIsOneRowHighAndF7OpensItARowLower) {
  inDataSet(installation_.root(), [] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  9", "", false, "Obcy"});
  });
  setModuleParameters({{"MEMJO", xbase::Value("T")}});  // the warehouses checked in their table
  ProgramRun run(installation_);
  run.login("OPERATOR", installation_.password("OPERATOR"));
  for (const char* line : {"3", "1", "2"}) choose(run, line);
  run.key(kSnapshot);
  choose(run, "1");
  run.key(console::key::f(7));
  run.key(kSnapshot);
  run.key(console::key::CtrlY);
  choose(run, "9");
  run.key(kSnapshot);
  run.key(Enter);  // the refusal
  run.key(Esc);    // the register's warehouse kept
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const std::vector<std::string>& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 3u);
  for (const auto& [shot, top] : {std::pair{0, 10}, std::pair{1, 11}}) {
    const std::string& screen = shots[static_cast<std::size_t>(shot)];
    const std::vector<FoundBox> boxes = boxesOn(screenGrid(screen));
    EXPECT_TRUE(std::ranges::any_of(boxes, [top](const FoundBox& b) {
      return b.box == Box{top, 14, top + 2, 65} && b.whole;
    })) << screen;
    EXPECT_TRUE(holds(screenRows(screen)[static_cast<std::size_t>(top + 1)], "Magazyn  Numer")) << screen;
  }
  EXPECT_TRUE(holds(shots[2], "Próba wejścia do funkcji przez osobę nieupoważnioną!!!")) << shots[2];
}

}  // namespace
}  // namespace gm::e2e
