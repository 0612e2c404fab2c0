// Run mode M end to end: the login, the rights to approve, the unattended
// approval of a warehouse's working documents on a generated data set, the
// closing message, and the exit status - non-zero while any position stays
// unapproved, zero once everything went; a service transfer whose parts
// list cannot be updated approved without a message that waits.
#include <gtest/gtest.h>

#include <functional>

#include "entry_session.h"
#include "working_documents.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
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

}  // namespace
}  // namespace gm::e2e
