// A warehouse table of an older version, its keys in three places ("M1 "
// as the demonstration wrote them, "M 2" as the warehouse register did):
// its first open rewrites them once into the one key the documents and
// cards name a warehouse by ("M  1"), and from then on every screen that
// names a warehouse shows its name - the stock card, the document register
// and the warehouse register; confirming a warehouse in the register keeps
// its key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/open_api.h"
#include "platform/codepage/pl852.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/warehouses.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using xbase::Value;

// The warehouse table as an older version made it: KOD in three places.
void olderWarehouseTable() {
  const catalogue::TableDescriptor d = catalogue::prepare(*catalogue::findTable(documents::kWarehousesTable));
  const std::string file = catalogue::hostFile(*d.directory, d.file);
  table::WorkAreas::createTable(file, {{"KOD", 'C', 3, 0}, {"NAZWA", 'C', 40, 0}, {"UZYT", 'C', 30, 0}});
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const table::AreaSelection in(areas, 400);
  ASSERT_TRUE(areas.use({file, "OLDJORG", true, false}));
  table::Table& t = areas.requireCurrent();
  for (const auto& [key, name] : {std::pair{"M1 ", "Magazyn główny"}, std::pair{"M 2", "Magazyn drugi"}}) {
    t.appendBlank();
    t.setField(0, Value(key));
    t.setField(1, Value(codepage::pl852(name)));
  }
  areas.close(400);
}

class WarehouseNamesTest : public ::testing::Test {
 protected:
  WarehouseNamesTest() {
    setModuleParameters({{"MEMJO", Value("T")}});
    inDataSet(installation_.root(), [] {
      olderWarehouseTable();
      cards::ProductCard product;
      product.index = "A1";
      product.name = "Kabel";
      product.goods = "T";
      testing::appendRecord(cards::kProductsTable, product);
      for (const char* warehouse : {"  1", "  2"}) testing::appendRecord(cards::kStockCardsTable, cards::StockCard{"M", warehouse, "A1"});
    });
    documents::DocumentHeader header;
    header.key = documents::DocumentKey{"M", "  2", "PZ", "+", "26/0000001", "", ""};
    header.date = xbase::today();
    addWorkingDocument(installation_.root(), header, "A1", 3);
  }

  std::vector<std::string> keys() {
    std::vector<std::string> all;
    for (const auto& w : liveRecords<documents::WarehouseRecord>(installation_.root(), documents::kWarehousesTable))
      all.push_back(w.code);
    return all;
  }

  Installation installation_;
};

TEST_F(WarehouseNamesTest, AnOlderTableIsRewrittenOnceAndEveryScreenNamesTheWarehouse) {
  {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    for (const char* choice : {"2", "2"}) {  // "2 Obsługa Kartotek", "2 Kartoteka Magazynowa"
      run.type(choice);
      run.key(Enter);
    }
    run.key(kSnapshot);  // the question of the older table
    run.key(Enter);      // "Aktualizacja"
    run.key(kSnapshot);  // the stock card of warehouse 1
    run.type("N");       // "Następny"
    run.key(Enter);
    run.key(kSnapshot);  // the stock card of warehouse 2
    for (int i = 0; i < 3; ++i) run.key(Esc);
    run.key(Enter);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], "Nieaktualna struktura zbioru")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[1], "Magazyn główny")) << run.snapshots()[1];
    EXPECT_TRUE(holds(run.snapshots()[2], "Magazyn drugi")) << run.snapshots()[2];
  }
  EXPECT_EQ(keys(), (std::vector<std::string>{"M  1", "M  2"}));

  {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    for (const char* choice : {"3", "1", "2", "2"}) {  // working documents, PZ, warehouse 2
      run.type(choice);
      run.key(Enter);
    }
    run.key(kSnapshot);  // the register with the header's panel
    for (int i = 0; i < 4; ++i) run.key(Esc);
    run.key(Enter);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
    EXPECT_TRUE(holds(run.snapshots()[0], "26/0000001")) << run.snapshots()[0];
    EXPECT_TRUE(holds(run.snapshots()[0], "2 Magazyn drugi")) << run.snapshots()[0];
  }
}

// The warehouse register lists the rewritten keys with their names, and
// "Aktualizuj" confirmed field by field (Enter through the form) leaves
// the key as it was; a changed code is written in the one form.
TEST_F(WarehouseNamesTest, ConfirmingAWarehouseInTheRegisterKeepsItsKey) {
  inDataSet(installation_.root(), [] {
    ASSERT_TRUE(catalogue::openTable(documents::kWarehousesTable, "P"));  // the upgrade accepted before
    catalogue::closeTable(documents::kWarehousesTable);
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  for (const char* choice : {"7", "1", "A"}) {  // "7 Obsługa kodów", the warehouses, "Aktualizuj"
    run.type(choice);
    run.key(Enter);
  }
  for (int i = 0; i < 7; ++i) run.key(Enter);
  run.key(kSnapshot);  // the register after the update
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"a"}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "  1 Magazyn główny")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "  2 Magazyn drugi")) << run.snapshots()[0];
  EXPECT_EQ(keys(), (std::vector<std::string>{"M  1", "M  2"}));
}

}  // namespace
}  // namespace gm::e2e
