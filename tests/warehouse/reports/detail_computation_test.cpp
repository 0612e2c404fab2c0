// The computations of the reports laid out as tables of columns, over the
// small data set and a few documents added per test: contractor and index
// (52, 53, 62), work orders (91, 92, 93), sales by index (72), idle
// customers (C), best-before dates (D) and months (42, 43).
#include <gtest/gtest.h>

#include <algorithm>

#include "report_fixture_records.h"
#include "warehouse/reports/detail_computation.h"

namespace gm::reports {
namespace {

using documents::DocumentHeader;
using documents::DocumentPosition;

// Feeds computations with documents held in memory and compares the rows they return, so no tables
// are opened. The constructor loads the small data set, a test adds documents with header() and
// add(), and walk() joins the two lists under the current conditions. The lists and conditions are
// shared state that tests may change, so walk() is called after those changes.
class DetailComputation : public ::testing::Test {
 protected:
  DetailComputation() {
    for (const auto& d : test::smallDocuments()) add(d.header, d.positions);
  }

  void add(const DocumentHeader& header, std::vector<DocumentPosition> added) {
    headers.push_back(header);
    // The positions take the date of their header, so a computation finds the same day whichever
    // of the two it reads. The vector is the function's own copy, and the caller's positions stay
    // unchanged.
    for (DocumentPosition& p : added) p.date = header.date;
    positions.insert(positions.end(), added.begin(), added.end());
  }
  DocumentHeader header(const documents::DocumentKey& key, int month, int day, const std::string& contractor) {
    DocumentHeader h;
    h.key = key;
    h.date = xbase::Date::fromYmd(2024, month, day);
    h.contractor = contractor;
    return h;
  }
  DocumentWalk walk() const { return memoryWalk(headers, positions, conditions); }

  std::vector<DocumentHeader> headers;
  std::vector<DocumentPosition> positions;
  // A test that needs another filter or report code replaces this member before it calls walk().
  DocumentConditions conditions{{}, "52"};
  ComputationOptions options;
};

TEST_F(DetailComputation, ContractorAndIndexSumsByFamilyAndTown) {
  auto mm = test::key("  1", "MM", "-", "24/0000009");
  // The transfer goes from warehouse 1 to warehouse 2 and has no contractor, which makes it
  // internal turnover.
  mm.counterUnit = "M";
  mm.counterWarehouse = "  2";
  add(header(mm, 3, 9, ""), {test::position(mm, "AB01", 2, 5)});
  const CustomerFacts lodz{codepage::pl852("Łódź"), "T1", "O'Brien Ltd"};
  // Only O'Brien is known to the lookup. The other contractor gets a null pointer and must still
  // appear in the unrestricted list.
  const CustomerLookup customers = [&](std::string_view symbol) { return symbol == "O'Brien" ? &lodz : nullptr; };

  const auto external = partyIndexSums(walk(), options, {}, customers, true, false, "");
  ASSERT_EQ(external.size(), 2u);
  EXPECT_EQ(external[0].contractor, codepage::pl852("Hurtownia Żuraw"));
  EXPECT_DOUBLE_EQ(external[0].amounts.receiptValue, 50);
  EXPECT_EQ(external[1].contractor, "O'Brien");
  EXPECT_EQ(external[1].town, lodz.town);
  EXPECT_DOUBLE_EQ(external[1].amounts.issueQuantity, 4);

  // With the town restriction on, a contractor without known facts has no matching town and drops
  // out, leaving O'Brien alone.
  const auto ofTown = partyIndexSums(walk(), options, {}, customers, true, true, lodz.town);
  ASSERT_EQ(ofTown.size(), 1u);
  EXPECT_EQ(ofTown[0].contractor, "O'Brien");

  const auto internal = partyIndexSums(walk(), options, {}, customers, false, false, "");
  ASSERT_EQ(internal.size(), 2u);
  EXPECT_EQ(internal[1].contractor, "MAGAZYN   1") << "a transfer is listed under its warehouse";
  // The transfer moved 2 pieces at 5, so its issue value is 10. The name in the row holds the
  // document's own warehouse, 1, not the receiving one.
  EXPECT_DOUBLE_EQ(internal[1].amounts.issueValue, 10);
}

TEST_F(DetailComputation, WorkOrdersPerPositionAccountAndIndex) {
  auto pw = test::key("  1", "PW", "+", "24/0000010");
  DocumentHeader h = header(pw, 3, 10, "");
  // Set before add(), which stores a copy of the header; a later change to h would not reach the
  // walk.
  h.workOrder = "Z/1";
  DocumentPosition p = test::position(pw, "AB01", 3, 2.5);
  p.counterAccount = "501-02";
  add(h, {p});
  // The documents of the small data set are given Z/2, so the reports have two orders to keep
  // apart. The new PW already has Z/1 and keeps it.
  for (DocumentHeader& each : headers) each.workOrder = each.workOrder.empty() ? "Z/2" : each.workOrder;

  const auto analytic = orderRows(walk(), {}, OrderReport::Analytic);
  ASSERT_EQ(analytic.size(), 4u);
  const auto made = std::find_if(analytic.begin(), analytic.end(), [](const OrderRow& r) { return r.kind == "PW"; });
  ASSERT_NE(made, analytic.end());
  EXPECT_DOUBLE_EQ(made->value, -7.5) << "a PW counts against its order";

  const auto synthetic = orderRows(walk(), {}, OrderReport::Synthetic);
  ASSERT_EQ(synthetic.size(), 2u);
  // The account is shortened for the synthetic report: 501-02 is summed under 501.
  EXPECT_EQ(synthetic[1].account, "501");
  EXPECT_EQ(synthetic[1].workOrder, "Z/1");

  const auto turnover = orderRows(walk(), {}, OrderReport::Turnover);
  ASSERT_EQ(turnover.size(), 4u);
  EXPECT_EQ(turnover[0].workOrder, "Z/1");
  // Here the PW is a plain receipt, 3 x 2.5 = 7.5 with a positive sign, whereas the analytic
  // report shows the same position as -7.5. AB01 occurs under both orders and is not merged: rows
  // go by order first, then by index.
  EXPECT_DOUBLE_EQ(turnover[0].amounts.receiptValue, 7.5);
  EXPECT_EQ(turnover[1].index, "AB01");
  EXPECT_DOUBLE_EQ(turnover[1].amounts.receiptValue, 50);
}

TEST_F(DetailComputation, SalesByIndexOrderedAndMergedByPkwiu) {
  auto wz = test::key("  1", "WZ", "-", "24/0000011");
  add(header(wz, 3, 11, "O'Brien"), {test::position(wz, "AB01", 1, 5, 5), test::position(wz, "CD01", 1, 10)});
  ProductFacts screws, nuts;
  screws.vatPercent = 23;
  screws.pkwiu = nuts.pkwiu = "25.94";
  // CD01 has no product facts, so the computation must cope with a null pointer for an index that
  // was really issued.
  const ProductLookup products = [&](std::string_view index) -> const ProductFacts* {
    return index == "AB01" ? &screws : index == "AB02" ? &nuts : nullptr;
  };
  ReportFilter onlyWZ;
  onlyWZ.kind = "WZ";
  conditions = DocumentConditions(onlyWZ, "72");
  const auto byIndex = salesDetail(walk(), options, products, SalesDetail::ByIndex, 1);
  ASSERT_EQ(byIndex.size(), 3u);
  // AB02 comes from the WZ of the small data set, 4 pieces sold at 8. AB01 sells for 5, and its 23
  // percent VAT gives 5 x 1.23 = 6.15 gross.
  EXPECT_DOUBLE_EQ(byIndex[1].sales, 32);
  EXPECT_DOUBLE_EQ(byIndex[0].grossSales, 6.15);

  const auto byMargin = salesDetail(walk(), options, products, SalesDetail::ByIndex, 3);
  // AB02 earns 32 - 20 = 12. AB01 sells at cost, 5 - 5 = 0, and CD01 has a cost of 10 but no sales
  // and is also ranked at 0, behind AB01.
  EXPECT_EQ(byMargin.front().index, "AB02");
  EXPECT_EQ(byMargin.back().index, "CD01") << "no sales: margin 0, after the positive ones";

  const auto merged = salesDetail(walk(), options, products, SalesDetail::ByIndex, 4);
  // AB01 and AB02 share one PKWiU and become one row: sales 5 + 32 = 37, cost 5 + 20 = 25. CD01,
  // with no facts, stays in a row of its own ahead of it.
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_DOUBLE_EQ(merged[1].sales, 37);
  EXPECT_DOUBLE_EQ(merged[1].cost, 25);
}

TEST_F(DetailComputation, SalesByIssuerOnlyOverInvoicesTheSalesInvoicesHold) {
  auto first = test::key("  1", "WZ", "-", "24/0000011");
  auto second = test::key("  1", "WZ", "-", "24/0000012");
  auto unknown = test::key("  1", "WZ", "-", "24/0000013");
  DocumentHeader a = header(first, 3, 11, "O'Brien"), b = header(second, 3, 12, "Kowalski"),
                 c = header(unknown, 3, 13, "Nowak");
  a.invoice = "FV/1";
  b.invoice = "FV/2";
  c.invoice = "FV/9";
  add(a, {test::position(first, "AB01", 2, 5, 8)});
  add(b, {test::position(second, "AB02", 1, 4, 6), test::position(second, "CD01", 3, 1, 2)});
  // A hundred pieces would show at once in the sums if this invoice, unknown to the lookup, were
  // not left out.
  add(c, {test::position(unknown, "AB01", 100, 1, 1)});
  // the WZ of the small data set has no invoice number
  const InvoiceIssuer anna{" 1", "Anna Wiśniewska"}, jan{" 2", "Jan Kowalski"};
  // The invoice numbers and the issuer codes run in opposite directions: FV/1 belongs to issuer 2
  // and FV/2 to issuer 1. The order of the result therefore shows that rows are sorted by issuer,
  // not by invoice.
  const IssuerLookup issuers = [&](std::string_view invoice) -> const InvoiceIssuer* {
    return invoice == "FV/1" ? &jan : invoice == "FV/2" ? &anna : nullptr;
  };
  ReportFilter onlyWZ;
  onlyWZ.kind = "WZ";
  conditions = DocumentConditions(onlyWZ, "77");
  const auto rows = salesDetail(walk(), options, {}, SalesDetail::ByIssuer, 1, issuers);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].issuerName, anna.name);
  EXPECT_EQ(rows[0].invoice, "FV/2");
  // Two positions of one invoice are summed: sales 1 x 6 + 3 x 2 = 12, cost 1 x 4 + 3 x 1 = 7.
  EXPECT_DOUBLE_EQ(rows[0].sales, 12);
  EXPECT_DOUBLE_EQ(rows[0].cost, 7);
  EXPECT_EQ(rows[1].issuer, " 2");
  EXPECT_DOUBLE_EQ(rows[1].sales, 16);
  EXPECT_DOUBLE_EQ(rows[1].cost, 10);
}

TEST_F(DetailComputation, IdleCustomersUpToTheLastDate) {
  const CustomerFacts team{"", "T1", "Hurtownia"};
  const CustomerLookup customers = [&](std::string_view) { return &team; };
  struct Case {
    xbase::Date last;
    std::size_t rows;
  };
  // An empty date selects nobody. Moving the limit from 3 to 4 March brings in one customer, and 5
  // March the second, so the cases pin the boundary to the day.
  for (const Case& c : {Case{{}, 0}, Case{xbase::Date::fromYmd(2024, 3, 3), 0},
                        Case{xbase::Date::fromYmd(2024, 3, 4), 1}, Case{xbase::Date::fromYmd(2024, 3, 5), 2}}) {
    const auto rows = idleCustomers(walk(), customers, c.last);
    ASSERT_EQ(rows.size(), c.rows) << xbase::toDtos(c.last);
    if (!rows.empty()) {
      EXPECT_EQ(rows[0].team, "T1");
    }
  }
}

TEST_F(DetailComputation, BestBeforeRowsCountIssuesNegative) {
  const auto rows = validityRows(walk());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_DOUBLE_EQ(rows[0].quantity, 10);
  // The 4 pieces of the WZ come out as -4, so adding up the rows of an index gives what is left of
  // it.
  EXPECT_DOUBLE_EQ(rows[1].quantity, -4);
  EXPECT_EQ(rows[2].warehouse, "  2");
}

TEST_F(DetailComputation, MonthsFromTheFirstMonthWithZeroMonthsAndTotal) {
  auto late = test::key("  1", "PZ", "+", "24/0000012");
  add(header(late, 5, 2, ""), {test::position(late, "AB01", 1, 7)});
  // The document just added is the last in the list, so back() is its position. The loop below
  // fills only empty months and therefore leaves 2413 alone.
  positions.back().postedMonth = "2413";
  for (DocumentPosition& p : positions)
    if (p.postedMonth.empty()) p.postedMonth = "2403";
  const auto posted = monthRows(walk(), options, false, "2401");
  ASSERT_EQ(posted.size(), 2u) << "month 13 belongs to the close of the year";
  EXPECT_EQ(posted[0].month, "2403");
  EXPECT_EQ(posted.back().month, "Razem");
  EXPECT_DOUBLE_EQ(posted.back().amounts.issueValue, 26);

  // By calendar the document date decides, so the May receipt counts despite its posted month 13.
  // March, an empty April, May and the total make four rows; January and February have none, as
  // rows begin with the first month that has turnover. Receipts total 50 + 7 = 57.
  const auto calendar = monthRows(walk(), options, true, "2401");
  ASSERT_EQ(calendar.size(), 4u);
  EXPECT_EQ(calendar[1].month, "2404");
  EXPECT_TRUE(calendar[1].amounts.zero()) << "a month between gets a row of zeros";
  EXPECT_DOUBLE_EQ(calendar[3].amounts.receiptValue, 57);
}

// Two-digit years read by the warehouse month's century rule: a first
// month of 1999 goes on into 2000, and a document of 1999 is no turnover
// of a year begun in 2024.
TEST_F(DetailComputation, CalendarMonthsAcrossTheCentury) {
  const auto dated = [&](const char* number, int year, int month) {
    auto k = test::key("  1", "PZ", "+", number);
    DocumentHeader h = header(k, month, 1, "");
    // header() fixes the year at 2024, so the date is replaced here, before add() passes it on to
    // the position.
    h.date = xbase::Date::fromYmd(year, month, 1);
    add(h, {test::position(k, "AB01", 1, 1)});
  };
  // The documents of 2024 are removed, since they would add months of their own to both results.
  headers.clear();
  positions.clear();
  dated("99/0000001", 1999, 11);
  dated("00/0000001", 2000, 1);
  std::vector<std::string> months;
  for (const MonthRow& row : monthRows(walk(), options, true, "9911")) months.push_back(row.month);
  // December 1999 has no document and is filled in between. Compared as plain text, 0001 would
  // come before 9911.
  EXPECT_EQ(months, (std::vector<std::string>{"9911", "9912", "0001", "Razem"}));
  months.clear();
  for (const MonthRow& row : monthRows(walk(), options, true, "2401")) months.push_back(row.month);
  // With no turnover in range even the total row is missing.
  EXPECT_TRUE(months.empty());
}

}  // namespace
}  // namespace gm::reports
