// The computations of the document reports over the small data set: the
// sums per warehouse (11, 21), per index and price (22), per index group
// (31), per index and warehouse (32) and the sales reports (71, 73, 75),
// also limited to a customer team; every total equals the sum of its rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <tuple>

#include "report_fixture_records.h"
#include "warehouse/reports/detail_computation.h"
#include "warehouse/reports/report_computation.h"

namespace gm::reports {
namespace {

using documents::DocumentHeader;
using documents::DocumentPosition;

// Holds the records, conditions and options a computation reads. A test changes these members
// first and then calls walk() or indexRows(), which build their input from the members as they
// stand at that moment.
class Computation : public ::testing::Test {
 protected:
  Computation() { load(test::smallDocuments()); }

  // Replaces the whole data set, so a test that adds a document passes the small set together with
  // its addition. Headers and positions become two flat lists; from then on only the key in a
  // position ties it to its header.
  void load(const std::vector<test::SmallDocument>& documents) {
    headers.clear();
    positions.clear();
    for (const auto& d : documents) {
      headers.push_back(d.header);
      positions.insert(positions.end(), d.positions.begin(), d.positions.end());
    }
  }
  DocumentWalk walk() const { return memoryWalk(headers, positions, conditions); }

  // indexSums hands its rows out one by one and returns only the totals; both are gathered here so
  // that the tests can read them like the results of the other computations.
  Computed<IndexSumsRow> indexRows(bool byDate) const {
    Computed<IndexSumsRow> out;
    out.totals = indexSums(walk(), options, products(), byDate, [&out](const IndexSumsRow& row) { out.rows.push_back(row); });
    return out;
  }

  // Only AB02 has product facts; AB01 and CD01 give null, which covers indexes without a product.
  // The pointer leads to a member of the fixture, so the lookup must not outlive it.
  ProductLookup products() const {
    return [this](std::string_view index) -> const ProductFacts* {
      return index == "AB02" ? &boxed : nullptr;
    };
  }

  std::vector<DocumentHeader> headers;
  std::vector<DocumentPosition> positions;
  DocumentConditions conditions{{}, "11"};
  ComputationOptions options;
  ProductFacts boxed{"Karton", "", "szt", "opak", "", 12, 0, 23, 0, 0, ""};
};

TEST_F(Computation, WarehouseSumsAndGrossIssues) {
  const auto result = warehouseSums(walk(), options, products(), true);
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0].warehouse, "  1");
  EXPECT_DOUBLE_EQ(result.rows[0].amounts.receiptQuantity, 10);
  EXPECT_DOUBLE_EQ(result.rows[0].amounts.receiptValue, 50);
  EXPECT_DOUBLE_EQ(result.rows[0].amounts.issueQuantity, 4);
  EXPECT_DOUBLE_EQ(result.rows[0].amounts.issueValue, 20);
  // The issue of 4 at 5.00 is worth 20, and AB02's VAT of 23 % makes that 20 * 1.23 = 24.60.
  EXPECT_DOUBLE_EQ(result.rows[0].grossIssueValue, 24.60);
  EXPECT_EQ(result.rows[1].warehouse, "  2");
  EXPECT_DOUBLE_EQ(result.rows[1].amounts.issueValue, 6);
  EXPECT_DOUBLE_EQ(result.totals.amounts.receiptValue, 50);
  EXPECT_DOUBLE_EQ(result.totals.amounts.issueValue, 26);
  EXPECT_DOUBLE_EQ(result.totals.further, 24.60 + 6.00);  // the RW's gross value at no VAT
}

TEST_F(Computation, NoPassingPositionStillGivesOneRow) {
  ReportFilter none;
  // No document of the small set is of this kind, so the walk yields nothing. The single row then
  // carries the warehouse passed as the last argument, with zero amounts.
  none.kind = "NK";
  conditions = DocumentConditions(none, "11");
  const auto result = warehouseSums(walk(), options, products(), false, "  1");
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0].warehouse, "  1");
  EXPECT_TRUE(result.rows[0].amounts.zero());
}

TEST_F(Computation, IndexSumsSplitByPriceAndDivideByTheChosenUnit) {
  auto documents = test::smallDocuments();
  auto second = documents[1];
  // The copied WZ becomes a document of its own: a new number in the header and the same key in
  // its positions, which would otherwise still belong to 24/0000002. Its price of 6 makes a second
  // price row for AB02.
  second.header.key.number = documents::paddedNumber("24/0000004");
  second.header.date = xbase::Date::fromYmd(2024, 3, 9);
  for (auto& p : second.positions) {
    p.key = second.header.key;
    p.price = 6;
    p.quantity = 24;
    p.date = second.header.date;
  }
  documents.push_back(second);
  load(documents);
  options.unitOfMeasure = 2;
  const auto result = indexRows(false);
  ASSERT_EQ(result.rows.size(), 4u);
  EXPECT_EQ(result.rows[1].index, "AB02");
  EXPECT_DOUBLE_EQ(result.rows[1].price, 5);
  // The quantity is counted in boxes of 12: 4 pieces are 4/12 of a box, and the 24 pieces at the
  // other price are 2 boxes.
  EXPECT_DOUBLE_EQ(result.rows[1].amounts.issueQuantity, 4.0 / 12);
  EXPECT_DOUBLE_EQ(result.rows[1].issue2, 4.0 / 12);
  EXPECT_EQ(result.rows[1].unit2, "opak");
  EXPECT_DOUBLE_EQ(result.rows[2].price, 6);
  EXPECT_DOUBLE_EQ(result.rows[2].amounts.issueQuantity, 2);
  // AB01 has no product: factor 0 counts as 1 and the names are blank.
  EXPECT_DOUBLE_EQ(result.rows[0].amounts.receiptQuantity, 10);
  EXPECT_EQ(result.rows[0].name, "");
  // Values are not divided by the unit: 4 * 5 + 24 * 6 + 2 * 3.
  EXPECT_DOUBLE_EQ(result.totals.amounts.issueValue, 20 + 144 + 6);
}

// Rows summed a few groups at a time through the work file come out as
// when every group is held at once: same rows, order, prices, first dates
// and sums, with prices told apart as the report prints them (1.5 and
// 1.5000001 are one price) and Polish indexes in collation order.
TEST_F(Computation, IndexSumsThroughTheWorkFileEqualThoseHeldInMemory) {
  const std::vector<std::string> indexes = {"AB01", codepage::pl852("ŁA01"), "LZ01", codepage::pl852("ĄB02"), "AB02"};
  const std::vector<double> prices = {1.5, 2.25, 1.5000001};
  std::vector<test::SmallDocument> documents;
  for (int d = 0; d < 12; ++d) {
    const bool receipt = d % 3 != 2;
    const std::string number = "24/00001" + std::to_string(10 + d);
    test::SmallDocument doc;
    doc.header.key = test::key(d % 2 == 0 ? "  1" : "  2", receipt ? "PZ" : "WZ", receipt ? "+" : "-", number.c_str());
    // Dates fall from 20 May to 9 May as the documents are built, so the first date of a group is
    // not simply that of the document built first.
    doc.header.date = xbase::Date::fromYmd(2024, 5, 20 - d);
    for (int p = 0; p < 9; ++p) {
      // The three remainders run at different paces, which mixes indexes, quantities and prices.
      // For d = 1, p = 2 the index is number 3 (ĄB02), the quantity 1 + 2 = 3 and the price number
      // 7 % 3 = 1, that is 2.25.
      auto position = test::position(doc.header.key, indexes[(d + p) % indexes.size()].c_str(), 1 + (d * p) % 7,
                                     prices[(d * 5 + p) % prices.size()]);
      position.date = doc.header.date;
      doc.positions.push_back(position);
    }
    documents.push_back(doc);
  }
  load(documents);
  options.unitOfMeasure = 2;
  // Counts the files in the current directory whose names begin with "$". The count is taken
  // before the runs and again after them, so files that were there already do not disturb the
  // comparison.
  const auto countTemporaries = [] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().filename().string().starts_with("$")) ++count;
    return count;
  };
  const int temporaries = countTemporaries();
  for (const bool byDate : {false, true}) {
    options.groupsHeld = 65536;
    const auto held = indexRows(byDate);
    // More than ten rows are needed to make the comparison worth something: the limits of 1, 2 and
    // 5 groups below are then surely exceeded.
    ASSERT_GT(held.rows.size(), 10u);
    for (std::size_t i = 1; i < held.rows.size(); ++i) {
      const IndexSumsRow& a = held.rows[i - 1];
      const IndexSumsRow& b = held.rows[i];
      // Neighbours may share warehouse and index, since one index has a row per price; therefore
      // the test asks only that the later index does not sort before the earlier one.
      EXPECT_TRUE(a.warehouse < b.warehouse || (a.warehouse == b.warehouse && !collatedLess(b.index, a.index)));
    }
    for (const std::size_t groups : {1, 2, 5}) {
      SCOPED_TRACE(std::to_string(groups) + (byDate ? " by date" : ""));
      options.groupsHeld = groups;
      const auto spilled = indexRows(byDate);
      ASSERT_EQ(spilled.rows.size(), held.rows.size());
      for (std::size_t i = 0; i < held.rows.size(); ++i) {
        const IndexSumsRow& a = held.rows[i];
        const IndexSumsRow& b = spilled.rows[i];
        EXPECT_EQ(std::tie(a.warehouse, a.index, a.price, a.firstDate), std::tie(b.warehouse, b.index, b.price, b.firstDate));
        EXPECT_DOUBLE_EQ(a.amounts.receiptQuantity, b.amounts.receiptQuantity);
        EXPECT_DOUBLE_EQ(a.amounts.issueValue, b.amounts.issueValue);
        EXPECT_DOUBLE_EQ(a.receipt2, b.receipt2);
        EXPECT_DOUBLE_EQ(a.issue3, b.issue3);
        EXPECT_EQ(a.unit2, b.unit2);
      }
      EXPECT_DOUBLE_EQ(spilled.totals.amounts.receiptValue, held.totals.amounts.receiptValue);
    }
  }
  EXPECT_EQ(countTemporaries(), temporaries);
}

TEST_F(Computation, IndexGroupsMergeByPrefixUnderTheFirstIndex) {
  // With two characters AB01 and AB02 fall into group AB, whose row joins the receipt of 50 and
  // the issue of 20; CD01 stays alone. Length 0 turns grouping off and gives three rows.
  options.groupLength = 2;
  const auto grouped = indexGroups(walk(), options);
  ASSERT_EQ(grouped.rows.size(), 2u);
  EXPECT_EQ(grouped.rows[0].index, "AB01");
  EXPECT_DOUBLE_EQ(grouped.rows[0].amounts.receiptValue, 50);
  EXPECT_DOUBLE_EQ(grouped.rows[0].amounts.issueValue, 20);
  options.groupLength = 0;
  EXPECT_EQ(indexGroups(walk(), options).rows.size(), 3u);
  const auto byWarehouse = indexWarehouseSums(walk(), options);
  ASSERT_EQ(byWarehouse.rows.size(), 3u);
  EXPECT_EQ(byWarehouse.rows[2].index, "CD01");
  EXPECT_DOUBLE_EQ(byWarehouse.totals.amounts.issueValue, 26);
}

TEST_F(Computation, SalesReportsUseTheSalesPriceAndLeaveOutZeroDocuments) {
  ReportFilter sales;
  sales.kind = "WZ";
  conditions = DocumentConditions(sales, "71");
  auto documents = test::smallDocuments();
  // A WZ that passes the filter but has a quantity of zero: the report must still come out with
  // one row.
  auto empty = documents[1];
  empty.header.key.number = documents::paddedNumber("24/0000005");
  for (auto& p : empty.positions) {
    p.key = empty.header.key;
    p.quantity = 0;
  }
  documents.push_back(empty);
  load(documents);
  const auto byDocument = salesByDocument(walk(), options);
  ASSERT_EQ(byDocument.rows.size(), 1u);
  // Sales are 4 * 8.00 = 32 and cost is 4 * 5.00 = 20. In the totals the sales stand in issueValue
  // and the cost in receiptValue.
  EXPECT_DOUBLE_EQ(byDocument.rows[0].sales, 32);
  EXPECT_DOUBLE_EQ(byDocument.rows[0].cost, 20);
  EXPECT_EQ(byDocument.rows[0].contractor, "O'Brien");
  EXPECT_DOUBLE_EQ(byDocument.totals.amounts.issueValue, 32);

  const auto byReceiver = salesByParty(walk(), options, SalesParty::Receiver);
  ASSERT_EQ(byReceiver.rows.size(), 1u);
  EXPECT_EQ(byReceiver.rows[0].party, codepage::pl852("Odbiorca Łódź"));
  EXPECT_DOUBLE_EQ(byReceiver.totals.amounts.receiptValue, 20);
}

TEST_F(Computation, ACustomerTeamKeepsOnlyTheDocumentsOfItsCustomers) {
  ReportFilter sales;
  sales.kind = "WZ";
  conditions = DocumentConditions(sales, "71");
  auto documents = test::smallDocuments();
  // A copy and not a reference, because the push_back calls below may move the vector's elements.
  const auto issue = documents[1];  // O'Brien's
  for (const char* contractor : {"Kowalski", "Nieznany"}) {
    auto other = issue;
    other.header.key.number = documents::paddedNumber(std::string("24/") + contractor);
    other.header.contractor = contractor;
    for (auto& p : other.positions) p.key = other.header.key;
    documents.push_back(other);
  }
  load(documents);
  // One team is padded with blanks and the other is not; both must match the bare name given in
  // the cases.
  const CustomerFacts wholesale{"", "HURT      ", ""}, retail{"", "DETAL", ""};
  const CustomerLookup customers = [&](std::string_view symbol) -> const CustomerFacts* {
    if (symbol == "O'Brien") return &wholesale;
    return symbol == "Kowalski" ? &retail : nullptr;  // "Nieznany" is no customer
  };
  const struct {
    const char* team;
    std::vector<std::string> contractors;
  } cases[] = {{"HURT", {"O'Brien"}}, {"DETAL", {"Kowalski"}}, {"ZADEN", {}}};
  for (const auto& c : cases) {
    const DocumentWalk ofTeam = teamCustomersOnly(walk(), c.team, customers);
    std::vector<std::string> byDocument, byContractor;
    for (const auto& row : salesByDocument(ofTeam, options).rows) byDocument.push_back(row.contractor);
    for (const auto& row : salesByParty(ofTeam, options, SalesParty::Contractor).rows)
      byContractor.push_back(text_rule::trimmed(row.party));
    EXPECT_EQ(byDocument, c.contractors) << c.team;
    EXPECT_EQ(byContractor, c.contractors) << c.team;
  }
}

// 8.00 less 10 % is 7.20, and salesPrice with true also takes off the amount of 0.20, giving 7.00.
// With false the selling price stays at 8.
TEST(SalesPrices, DiscountRules) {
  documents::DocumentPosition p;
  p.salePrice = 8;
  p.discountPercent = 10;
  p.discountAmount = 0.2;
  EXPECT_DOUBLE_EQ(sellingLessDiscount(p), 7.2);
  EXPECT_DOUBLE_EQ(salesPrice(p, true), 7.0);
  EXPECT_DOUBLE_EQ(salesPrice(p, false), 8);
}

}  // namespace
}  // namespace gm::reports
