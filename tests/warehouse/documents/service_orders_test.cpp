// The service module's order parts list updated by approved transfers
// of the service warehouse: a transfer in adds a part line with its index
// in Windows-1250; a transfer out takes its quantity off the order's first
// line of the index, deleting it when emptied, and leaves the order's
// other lines of the index alone; approving a transfer of the service
// warehouse does the same, and unattended a failed update is kept with the
// run's messages. The orders lookup lists only open orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "approval_fixture.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/tools/service_orders.h"
#include "warehouse/documents/tools/service_tables.h"
#include "warehouse/documents/tools/service_transfer.h"
#include "warehouse/documents/unattended_approval_port.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;

// The index "ŁOŻ1" in PL852 and in Windows-1250.
const std::string kBearing852 = "\x9dO\xbd" "1";
const std::string kBearing1250 = "\xa3O\xaf" "1";

class ServiceOrdersTest : public ::testing::Test {
 protected:
  ServiceOrdersTest() {
    std::filesystem::create_directories(set.root() + "/serwis");
    set.parameter("MEMPSERWIS", xbase::Value(set.root() + "/serwis"));
    cards::ProductCard p;
    p.index = kBearing852;
    p.name = "Łożysko kulkowe";
    p.vatCode = "23";
    set.product(p);
    set.rateCode("V23", 23);
  }

  void line(const char* order, const std::string& index, double quantity) {
    ServiceTable table(ServiceTable::Which::Parts, true);
    ASSERT_TRUE(table);
    PartLine l;
    l.year = std::string(order).substr(0, 2);
    l.code = std::string(order).substr(2);
    l.index = index;
    l.quantity = quantity;
    catalogue::TableRecords<PartLine> rows(*table);
    ASSERT_TRUE(rows.append(l, false));
    (*table).commit();
  }

  // The order's lines as index (PL852) and quantity.
  std::vector<std::pair<std::string, double>> lines() {
    ServiceTable table(ServiceTable::Which::Parts, true);
    std::vector<std::pair<std::string, double>> all;
    catalogue::TableRecords<PartLine> rows(*table);
    for (std::uint32_t r = 1; r <= (*table).recordCount(); ++r) {
      const PartLine l = rows.read(r);
      if (!(*table).deleted()) all.emplace_back(trimmed(fromServiceText(l.index)), l.quantity);
    }
    return all;
  }

  bool transfer(const char* sign, double quantity) {
    ServiceTransfer t{"  4", "MM/1", "26Z0001", "", kBearing852, quantity, "szt", 10, 8, sign};
    return updateServiceParts(t);
  }

  testing::DataSetBuilder set;
};

TEST_F(ServiceOrdersTest, TransferOutTakesTheQuantityOffTheOrdersLines) {
  const struct {
    double first, second, out;
    std::vector<std::pair<std::string, double>> left;
  } cases[] = {
      {5, 0, 2, {{kBearing852, 3}}},
      {5, 0, 5, {}},
      {5, 0, 9, {}},
      {5, 4, 2, {{kBearing852, 3}, {kBearing852, 4}}},
      {5, 4, 7, {{kBearing852, 4}}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(set.root() + "/serwis");
    std::filesystem::create_directories(set.root() + "/serwis");
    line("26Z0001", kBearing1250, c.first);
    line("26Z0002", kBearing1250, 6);  // another order's line stays
    if (c.second > 0) line("26Z0001", kBearing1250, c.second);
    EXPECT_TRUE(transfer(" ", c.out));
    auto expected = c.left;
    expected.insert(expected.begin() + (c.second > 0 && c.out < c.first ? 1 : 0), {kBearing852, 6});
    auto got = lines();
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << c.first << " " << c.second << " " << c.out;
  }
}

TEST_F(ServiceOrdersTest, TransferInAddsAPartLineInTheServiceCodePage) {
  line("26Z0002", kBearing1250, 6);
  EXPECT_TRUE(transfer("+", 2));
  ServiceTable table(ServiceTable::Which::Parts);
  catalogue::TableRecords<PartLine> rows(*table);
  const PartLine added = rows.read(2);
  EXPECT_EQ(trimmed(added.index), kBearing1250);
  EXPECT_EQ(trimmed(added.year) + trimmed(added.code), "26Z0001");
  EXPECT_EQ(added.lineType + added.partType, "BC");
  EXPECT_DOUBLE_EQ(added.quantity, 2);
  EXPECT_DOUBLE_EQ(added.grossSalePrice, 12.3);
  EXPECT_DOUBLE_EQ(added.netPrice, 8);
  EXPECT_EQ(added.vat, "23");
}

TEST_F(ServiceOrdersTest, WithoutThePartsListNothingIsUpdated) {
  set.parameter("MEMPSERWIS", xbase::Value(set.root() + "/missing"));
  EXPECT_FALSE(transfer("+", 2));
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("Nie zaktualizowano pozycji w zbiorze serwisu"));
}

TEST_F(ServiceOrdersTest, OrdersLookupListsOnlyOpenOrders) {
  {
    ServiceTable orders(ServiceTable::Which::Orders, true);
    catalogue::TableRecords<ServiceOrder> rows(*orders);
    for (const ServiceOrder& o : {ServiceOrder{"26", "Z0001", "", "", "FV/1", ""}, ServiceOrder{"26", "Z0002", "", "", "", "T"},
                                  ServiceOrder{"26", "Z0003", "", "", "", ""}})
      ASSERT_TRUE(rows.append(o, false));
    (*orders).commit();
  }
  console::Console console(std::make_unique<console::HeadlessBackend>());
  console::ConsoleScope scope(console);
  static_cast<console::HeadlessBackend&>(console.backend()).push(console::key::Enter);
  EXPECT_EQ(chooseServiceOrder(""), "26Z0003");
}

TEST_F(ServiceOrdersTest, TransferPositionsOfTheChosenParts) {
  DocumentHeader header;
  header.key = {"M", "  4", "MM", " ", "MM/1", "M", "  1"};
  PartLine taxed;
  taxed.index = kBearing1250;
  taxed.grossSalePrice = 12.3;
  taxed.netPrice = 8;
  taxed.vat = "23";
  taxed.quantity = 2;
  taxed.unit = "szt";
  PartLine exempt = taxed;
  exempt.vat = "ZW";
  const std::vector<DocumentPosition> positions = serviceTransferPositions(header, {taxed, exempt});
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions[0].index, kBearing852) << "the service module's letters turned into ours";
  EXPECT_EQ(positions[1].position, positionNumber(2));
  EXPECT_DOUBLE_EQ(positions[0].salePrice, 10);
  EXPECT_DOUBLE_EQ(positions[1].salePrice, 12.3);
  EXPECT_DOUBLE_EQ(positions[0].price, 8);
  EXPECT_DOUBLE_EQ(positions[0].unitFactor, 1);
}

TEST_F(ServiceOrdersTest, TransferNumberTakenOnEitherSideIsRefused) {
  DocumentHeader issued;
  issued.key = {"M", "  4", "MM", " ", "MM/7", "M", "  1"};
  set.document(DocumentSet::Working, issued);
  DocumentHeader received;
  received.key = {"M", "  1", "MM", "+", "MM/8", "M", "  4"};
  set.document(DocumentSet::Approved, received);
  DocumentHeader approvedIssue;
  approvedIssue.key = {"M", "  4", "MM", "-", "MM/6", "M", "  1"};
  set.document(DocumentSet::Approved, approvedIssue);
  EXPECT_FALSE(serviceTransferNumberFree("  4", "  1", "MM/7")) << "the key the header is written under";
  EXPECT_FALSE(serviceTransferNumberFree("  4", "  1", "MM/8"));
  EXPECT_FALSE(serviceTransferNumberFree("  4", "  1", "MM/6"));
  ASSERT_EQ(set.dialogs().shown.size(), 3u);
  for (const std::string& shown : set.dialogs().shown) EXPECT_EQ(shown, catalogue::polish("Jest już taki nr dokumentu"));
  EXPECT_TRUE(serviceTransferNumberFree("  4", "  1", "MM/9"));
  EXPECT_FALSE(serviceTransferNumberFree("  4", "  1", "  "));
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("Nr dokumentu musi być wypełniony"));
}

using PartLines = std::vector<std::pair<std::string, double>>;

struct ServiceApprovalCase {
  const char* serviceWarehouse;
  PartLines left;
};

// A two-sided transfer of the bearing from warehouse 1 to warehouse 2 for
// order 26Z0001, whose parts list holds 5 of it, approved with the service
// warehouse of the case.
class ServiceApprovalTest : public ApprovalTest, public ::testing::WithParamInterface<ServiceApprovalCase> {
 protected:
  ServiceApprovalTest() {
    std::filesystem::create_directories(set.root() + "/serwis");
    set.parameter("MEMPSERWIS", xbase::Value(set.root() + "/serwis")).parameter("MEMSERWIS", xbase::Value(true));
    set.parameter("MEMSERWM", xbase::Value(GetParam().serviceWarehouse));
    product(kBearing852.c_str());
    card("  1", kBearing852.c_str(), 10, 50, 5);
    ServiceTable table(ServiceTable::Which::Parts, true);
    PartLine l{};
    l.year = "26";
    l.code = "Z0001";
    l.index = kBearing1250;
    l.quantity = 5;
    catalogue::TableRecords<PartLine> rows(*table);
    EXPECT_TRUE(rows.append(l, false));
    (*table).commit();
  }
  // The working transfer of 2 bearings for the order.
  DocumentKey transferOfTwo() {
    DocumentHeader h;
    h.key = key("MM", " ", "24/0000001", "  1", "  2");
    h.date = kMarch5;
    h.workOrder = "26Z0001";
    set.document(DocumentSet::Working, h, {line(kBearing852.c_str(), 2, 5)});
    return h.key;
  }
  // The parts list's lines as index (PL852) and quantity.
  PartLines partLines() {
    ServiceTable table(ServiceTable::Which::Parts, true);
    PartLines all;
    catalogue::TableRecords<PartLine> rows(*table);
    for (std::uint32_t r = 1; r <= (*table).recordCount(); ++r) {
      const PartLine l = rows.read(r);
      if (!(*table).deleted()) all.emplace_back(trimmed(fromServiceText(l.index)), l.quantity);
    }
    return all;
  }
};

TEST_P(ServiceApprovalTest, AnApprovedTransferOfTheServiceWarehouseUpdatesItsOrdersPartsList) {
  EXPECT_TRUE(approveDocument(transferOfTwo()).succeeded());
  EXPECT_EQ(partLines(), GetParam().left);
}

// Unattended (run mode M), a parts list that cannot be opened: the
// transfer is approved, and the message of a transfer of the service
// warehouse is kept with the run's others instead of waiting for a key.
TEST_P(ServiceApprovalTest, UnattendedAFailedUpdateOfThePartsListIsKeptWithTheRunsMessages) {
  std::filesystem::remove_all(set.root() + "/serwis");
  ApprovalRequest request;
  request.mode = 'D';
  request.document = transferOfTwo();
  request.ask = false;
  request.reportDirectory = set.root();
  UnattendedApprovalPort unattended;
  EXPECT_TRUE(runApproval(unattended, request).succeeded());
  const std::vector<std::string>& kept = unattended.shown();
  const bool told =
      std::find(kept.begin(), kept.end(), catalogue::polish("Nie zaktualizowano pozycji w zbiorze serwisu")) != kept.end();
  const std::string service = GetParam().serviceWarehouse;
  EXPECT_EQ(told, service == "  1" || service == "  2");
  EXPECT_TRUE(set.dialogs().shown.empty()) << set.dialogs().shown.front();
}

INSTANTIATE_TEST_SUITE_P(Transfers, ServiceApprovalTest,
                         ::testing::Values(ServiceApprovalCase{"  1", {{kBearing852, 3}}},  // out of the service warehouse
                                           ServiceApprovalCase{"  2", {{kBearing852, 5}, {kBearing852, 2}}},  // into it
                                           ServiceApprovalCase{"  3", {{kBearing852, 5}}}));  // not its transfer

}  // namespace
}  // namespace gm::documents
