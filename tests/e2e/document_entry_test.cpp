#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "library/session/data_set.h"
#include "library/session/data_set_tables.h"
#include "platform/console/keys.h"
#include "platform/table/table.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;
using console::key::Up;

constexpr int kWorkingHeaders = 78, kWorkingPositions = 79, kStockCards = 72;
// Three products with a stock card each in warehouse "001", none in stock.
const warehouse::DemoDataSize kProducts{3, 0, 1};

class DocumentEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Contractors are typed freely: the demo firm keeps no customer table.
    installation_.setParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
  }

  // The live records of a table as the fields' trimmed texts joined by
  // "|", read in a context of their own.
  std::vector<std::string> rows(int table, const std::vector<const char*>& fields) {
    xbase::Context context;
    xbase::ContextScope scope(context);
    catalogue::catalogueState().pathRoot = installation_.root();
    EXPECT_TRUE(catalogue::openTables({20, 21, 22, 23}, ""));
    auto reading = session::readDataSet(1, 1, nullptr);
    for (int n : {20, 21, 22, 23}) catalogue::closeTable(n);
    if (!reading) return {};
    session::DataSetState::current().makeCurrent(reading->record);
    std::vector<std::string> lines;
    catalogue::TableUse use(table, "");
    if (!use) return {};
    table::Table& t = *use;
    for (t.first(); !t.eof(); t.skip(1)) {
      if (t.deleted()) continue;
      std::string line;
      for (const char* field : fields) {
        const xbase::Value value = t.field(t.layout().find(field));
        char number[32];
        std::snprintf(number, sizeof number, "%.2f", value.numOr(0));
        std::string text = value.isNumber() ? std::string(number) : std::string(value.strOr(""));
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        line += (line.empty() ? "" : "|") + text;
      }
      lines.push_back(line);
    }
    return lines;
  }

  std::vector<std::string> headers() { return rows(kWorkingHeaders, {"RODZDOK", "NRDOK", "OPIS"}); }
  std::vector<std::string> positions() {
    return rows(kWorkingPositions, {"RODZDOK", "POZYCJA", "SWW", "ILOSC", "CENA", "WSK_REZ"});
  }
  std::vector<std::string> reserved() { return rows(kStockCards, {"MAGAZYN", "SWW", "REZWZ"}); }

  // Main menu "3 Obsługa Dokumentów", "1 Dokumenty robocze", the kind's
  // line, then warehouse 1 in the warehouse box.
  static void openRegister(ProgramRun& run, const char* kindLine, const char* warehouse = "1") {
    for (const char* choice : {"3", "1", kindLine, warehouse}) {
      run.type(choice);
      run.key(Enter);
    }
  }

  static void add(ProgramRun& run) {
    run.type("D");
    run.key(Enter);
  }

  // From the register: the register, the kind menu, the document menu and
  // the main menu closed, the end of work confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 4; ++i) run.key(Esc);
    run.key(Enter);
  }

  // The header of a PZ or WZ saved from its contractor on.
  static void addHeader(ProgramRun& run, const char* contractor, int fieldsBefore) {
    add(run);
    for (int i = 0; i < fieldsBefore; ++i) run.key(Enter);
    run.type(contractor);
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
  }

  // From the position number to the quantity of a new position.
  static void positionUpToQuantity(ProgramRun& run, const char* index) {
    run.key(Enter);  // the position number proposed
    run.key(Enter);  // no barcode
    run.type(index);
    run.key(Enter);
    for (int i = 0; i < 3; ++i) run.key(Enter);  // operation kind and accounts
  }

  Installation installation_{kProducts};
};

TEST_F(DocumentEntryTest, ReceiptIsEnteredFromTheMainMenu) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  addHeader(run, "DOST1", 2);  // the number drawn, today
  // The positions open at once for the new header.
  run.key(Enter);
  run.key(Enter);
  run.type("999999");  // no such product
  run.key(Enter);
  run.key(kSnapshotKey);
  run.key(Enter);
  run.type("000001");
  run.key(Enter);
  for (int i = 0; i < 3; ++i) run.key(Enter);
  run.type("10");
  run.key(Enter);
  run.type("5");
  run.key(PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(kSnapshotKey);  // the next position's form
  run.key(Esc);
  run.key(Esc);  // the positions register left
  run.key(kSnapshotKey);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Brak indeksu w Kartotece Produktów.")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "DOK.RAZEM:")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[1], "   1 000001")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "M  1 26/0000001")) << run.snapshots()[2];
  EXPECT_EQ(headers(), std::vector<std::string>{"PZ|26/0000001|DOST1"});
  EXPECT_EQ(positions(), std::vector<std::string>{"PZ|1|000001|10.00|5.00|"});
}

TEST_F(DocumentEntryTest, IssueReservesItsQuantityUntilThePositionIsDeleted) {
  installation_.setParameters({{"MEMKSTUJ", xbase::Value("N")}, {"MEMSTUJ", xbase::Value("T")}});
  ProgramRun run(installation_);
  std::vector<std::string> reservedAtSave;
  run.onSnapshot([&] {
    if (run.snapshots().size() == 2) reservedAtSave = reserved();
  });
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "4", "001");
  addHeader(run, "KL1", 3);  // the number drawn, today, no consignment note
  positionUpToQuantity(run, "000002");
  run.type("5");
  run.key(Enter);  // more than the card can reserve
  run.key(kSnapshotKey);
  run.key(Enter);  // "Czy chcesz poprawić ilość?" - Nie
  run.key(PgDn);
  run.key(Enter);  // "Czy poprawnie?" - Tak
  run.key(Esc);    // the next position not wanted
  run.key(kSnapshotKey);
  run.type("U");   // "Usuń"
  run.key(Enter);
  run.key(Up);     // "Kasowanie"
  run.key(Enter);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Ta pozycja przekroczy ilość możliwą do zarezerwowania")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Do wydania   : 0")) << run.snapshots()[0];
  EXPECT_EQ(reservedAtSave, (std::vector<std::string>{"001|000001|0.00", "001|000002|5.00", "001|000003|0.00"}));
  EXPECT_TRUE(positions().empty());
  EXPECT_EQ(reserved(), (std::vector<std::string>{"001|000001|0.00", "001|000002|0.00", "001|000003|0.00"}));
}

TEST_F(DocumentEntryTest, IssueWithoutCustomerIsNotSaved) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "4");
  add(run);
  run.key(Enter);  // the number drawn
  run.key(PgDn);   // saved from the date, the customer left empty
  run.key(kSnapshotKey);
  run.key(Enter);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Nie wypełnione pole klient")) << run.snapshots()[0];
  EXPECT_TRUE(headers().empty());
}

}  // namespace
}  // namespace gm::e2e
