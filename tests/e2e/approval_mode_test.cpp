// Run mode M end to end: the login, the rights to approve, the unattended
// approval of a warehouse's working documents on a generated data set, the
// closing message, and the exit status - non-zero while any position stays
// unapproved, zero once everything went; a service transfer whose parts
// list cannot be updated approved without a message that waits; a transfer
// out of the service warehouse taken off the order's first line of its
// index only.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "entry_session.h"
#include "working_documents.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/tools/service_tables.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using console::key::Enter;

class ApprovalModeTest : public ::testing::Test {
 protected:
  void inDataSet(const std::function<void()>& body) { e2e::inDataSet(installation_.root(), body); }

  void document(const char* kind, const char* sign, const char* number, double quantity) {
    addWorkingDocument(installation_.root(), kind, sign, number, quantity);
  }

  std::vector<cards::StockCard> cards() {
    std::vector<cards::StockCard> all;
    inDataSet([&] {
      catalogue::TableUse use(cards::kStockCardsTable, "");
      catalogue::TableRecords<cards::StockCard> records(*use);
      for (std::uint32_t r = 1; r <= use->recordCount(); ++r) all.push_back(records.read(r));
    });
    return all;
  }

  int approve(const std::string& user, std::string& screen) {
    ProgramRun run(installation_);
    run.login(user, installation_.password(user));
    run.key(kSnapshot);
    run.key(Enter);
    const int status = run.run({"M", "5"});
    screen = run.snapshots().empty() ? std::string() : run.snapshots().back();
    return status;
  }

  Installation installation_;
};

TEST_F(ApprovalModeTest, TheExitStatusSaysWhetherEverythingWasApproved) {
  inDataSet([] {
    testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false});
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    testing::appendRecord(cards::kProductsTable, product);
  });
  document("PZ", "+", "00/0000001", 10);
  document("WZ", "-", "00/0000002", 20);

  std::string screen;
  EXPECT_NE(approve("OPERATOR", screen), 0) << "an access level of 3 may not approve a warehouse";
  EXPECT_TRUE(holds(screen, "Próba wejścia do funkcji przez osobę nieupoważnioną!!!")) << screen;
  EXPECT_TRUE(cards().empty());

  EXPECT_NE(approve("ADMIN", screen), 0) << "the issue of 20 fails on a stock of 10";
  EXPECT_TRUE(holds(screen, "Koniec zatwierdzania dokumentów z magazynu:  5")) << screen;
  ASSERT_EQ(cards().size(), 1u);
  EXPECT_DOUBLE_EQ(cards()[0].stock, 10);

  document("PZ", "+", "00/0000003", 15);
  EXPECT_EQ(approve("ADMIN", screen), 0);
  EXPECT_DOUBLE_EQ(cards()[0].stock, 5);
}

TEST_F(ApprovalModeTest, AServiceTransferWhosePartsListCannotBeUpdatedIsApprovedWithoutWaiting) {
  inDataSet([] {
    for (const char* code : {"M  5", "M  6"})
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{code, "", false});
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    testing::appendRecord(cards::kProductsTable, product);
  });
  // Warehouse 5 is the service warehouse; its parts list is not there. A
  // transfer received into it updates the list when approved.
  setModuleParameters({{"MEMSERWIS", xbase::Value(true)},
                       {"MEMSERWM", xbase::Value("  5")},
                       {"MEMPSERWIS", xbase::Value(installation_.root() + "/brak")}});
  document("PZ", "+", "00/0000001", 10);
  documents::DocumentHeader transfer;
  transfer.key = documents::DocumentKey{"M", "  5", "MM", "+", "00/0000002", "M", "  6"};
  transfer.date = xbase::today();
  transfer.workOrder = "26Z0001";
  addWorkingDocument(installation_.root(), transfer, "A1", 2);

  std::string screen;
  EXPECT_EQ(approve("ADMIN", screen), 0);
  EXPECT_TRUE(holds(screen, "Koniec zatwierdzania dokumentów z magazynu:  5")) << screen;
  EXPECT_FALSE(holds(screen, "Nie zaktualizowano pozycji w zbiorze serwisu")) << screen;
}

// Warehouse 5 is the service warehouse; order 26Z0001 holds two lines of
// A1 (5 and 4). Approving a transfer of 7 out of it deletes the first
// line, whose 5 the transfer takes whole, and leaves the second as it is.
TEST_F(ApprovalModeTest, ATransferOutOfTheServiceWarehouseTakesOnlyTheOrdersFirstLineOfTheIndex) {
  const std::string folder = installation_.root() + "/serwis";
  std::filesystem::create_directories(folder);
  const auto partsList = [&](const std::function<void(table::Table&)>& body) {
    inDataSet([&] {
      xbase::context().memvars.declarePrivate("MEMPSERWIS", xbase::Value(folder));
      documents::ServiceTable parts(documents::ServiceTable::Which::Parts, true);
      ASSERT_TRUE(parts);
      body(*parts);
    });
  };
  inDataSet([] {
    for (const char* code : {"M  5", "M  6"})
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{code, "", false});
    cards::ProductCard product;
    product.index = "A1";
    product.goods = "T";
    testing::appendRecord(cards::kProductsTable, product);
  });
  partsList([](table::Table& t) {
    for (double quantity : {5.0, 4.0}) {
      documents::PartLine line;
      line.year = "26";
      line.code = "Z0001";
      line.lineType = "B";
      line.partType = "C";
      line.index = "A1";
      line.quantity = quantity;
      ASSERT_TRUE(catalogue::TableRecords<documents::PartLine>(t).append(line, false));
      t.commit();
    }
  });
  setModuleParameters({{"MEMSERWIS", xbase::Value(true)},
                       {"MEMSERWM", xbase::Value("  5")},
                       {"MEMPSERWIS", xbase::Value(folder)}});
  document("PZ", "+", "00/0000001", 10);
  std::string screen;
  EXPECT_EQ(approve("ADMIN", screen), 0) << screen;  // the stock the transfer takes
  documents::DocumentHeader transfer;
  transfer.key = documents::DocumentKey{"M", "  5", "MM", " ", "00/0000002", "M", "  6"};
  transfer.date = xbase::today();
  transfer.workOrder = "26Z0001";
  addWorkingDocument(installation_.root(), transfer, "A1", 7);
  EXPECT_EQ(approve("ADMIN", screen), 0) << screen;
  std::vector<double> left;
  partsList([&](table::Table& t) {
    catalogue::TableRecords<documents::PartLine> rows(t);
    for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
      const documents::PartLine line = rows.read(r);
      if (!t.deleted()) left.push_back(line.quantity);
    }
  });
  EXPECT_EQ(left, std::vector<double>{4});
}

}  // namespace
}  // namespace gm::e2e
