// The rotation of delivery lots: which lots have rested, what their
// delivery brought and what is left, the card's last receipt and issue
// before the rest, rows of one document merged and untouched deliveries
// kept; and the printout from the approved positions of the data set.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "library/output/print_target.h"
#include "library/output/report_driver.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "support/print_file_lines.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/lot_rotation.h"
#include "warehouse/cards/lot_rotation_report.h"
#include "warehouse/cards/lots_report.h"
#include "warehouse/cards/lots_report_limits.h"

namespace gm::cards {
namespace {

using xbase::Date;

Date march(int day) { return Date::fromYmd(2024, 3, day); }
Date april(int day) { return Date::fromYmd(2024, 4, day); }

// The last parameter is the document's number, while the lot's number is made from the delivery
// day: 5 March gives "R3E  1". Two lots of the same day would share it, so tests that need
// distinct lots use distinct days. The day must have a code, as the result is dereferenced
// unchecked.
Lot lotOf(Date delivered, double stock, const char* number = "12") {
  Lot l;
  l.warehouse = "  1";
  l.index = "A1";
  l.number = *lotDateCode(delivered) + "  1";
  l.stock = stock;
  l.documentKind = "PZ";
  l.documentNumber = number;
  return l;
}

// Lots delivered after 1 March and before 1 April are considered, both days excluded. A move on 10
// April, between the second and third limits, breaks the rest.
const RotationLimits kLimits{march(1), april(1), april(30)};

// The positions are those of the card, not just of the lot: the issue WZ 3 names no lot and still
// gives the last issue. The delivered quantity comes from the receipt of the lot's document, 10
// here.
TEST(LotRotation, ALotThatRestedShowsItsDeliveryAndTheCardsLastMoves) {
  const Lot lot = lotOf(march(5), 6);
  struct Case {
    const char* what;
    std::vector<RotationPosition> positions;
    bool listed;
    double delivered;
    Date lastReceipt, lastIssue;
  } cases[] = {
      {"its delivery and an issue",
       {{march(5), "+", "PZ", "12", lot.number, 10}, {march(20), "-", "WZ", "3", "", 4}}, true, 10, march(5), march(20)},
      {"moved during the rest", {{march(5), "+", "PZ", "12", lot.number, 10}, {april(10), "-", "WZ", "4", "", 1}},
       false, 0, {}, {}},
      {"a repricing is no move of its own",
       {{march(5), "+", "PZ", "12", lot.number, 10}, {march(25), "-", "PC", "1", "", 0}}, true, 10, march(5), {}},
      {"a reversed issue is a receipt",
       {{march(5), "+", "PZ", "12", lot.number, 10}, {march(22), "-", "WZ", "5", "", -2}}, true, 10, march(22), {}},
      {"of two receipts of its document, the one naming the lot",
       {{march(5), "+", "PZ", "12", "", 7}, {march(5), "+", "PZ", "12", lot.number, 10}}, true, 10, march(5), {}},
  };
  // The remainder is the lot's own stock and the card's stock is the 8 passed in. Neither is
  // worked out from the positions, so they are the same in each listed case, even where no issue
  // explains the drop from 10 to 6. A minus on an issue turns it round: -2 on 22 March moves the
  // last receipt and leaves the last issue empty.
  for (const Case& c : cases) {
    const std::optional<RotationRow> row = rotationOf(lot, c.positions, 8, kLimits);
    ASSERT_EQ(row.has_value(), c.listed) << c.what;
    // A lot that is not listed has no row, so the zeros and empty dates of its case are never
    // compared.
    if (!row) continue;
    EXPECT_DOUBLE_EQ(row->deliveredQuantity, c.delivered) << c.what;
    EXPECT_DOUBLE_EQ(row->remainder, 6) << c.what;
    EXPECT_DOUBLE_EQ(row->cardStock, 8) << c.what;
    EXPECT_EQ(row->document, "PZ 12") << c.what;
    EXPECT_TRUE(row->lastReceipt == c.lastReceipt) << c.what;
    EXPECT_TRUE(row->lastIssue == c.lastIssue) << c.what;
  }
  EXPECT_FALSE(rotationOf(lotOf(march(1), 6), {}, 8, kLimits));  // not after "Dostawa po"
  EXPECT_FALSE(rotationOf(lotOf(april(1), 6), {}, 8, kLimits));  // not before "Brak ruchu od"
}

// Merging adds up the rows of one document: PZ 12 becomes 10 + 5 = 15 delivered and 10 + 2 = 12
// left.
TEST(LotRotation, RowsOfOneDocumentMergeAndUntouchedDeliveriesStay) {
  std::vector<RotationRow> rows{{"  1", "A1", "PZ 12", march(5), {}, {}, 10, 10, 20},
                                {"  1", "A1", "PZ 12", march(6), {}, {}, 5, 2, 20},
                                {"  1", "A1", "PZ 13", march(7), {}, {}, 4, 4, 20}};
  RotationLimits limits = kLimits;
  limits.mergeDocuments = true;
  std::vector<RotationRow> merged = finishRotation(rows, limits, 3);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_DOUBLE_EQ(merged[0].deliveredQuantity, 15);
  EXPECT_DOUBLE_EQ(merged[0].remainder, 12);
  // The untouched test comes after the merge. Merged, PZ 12 has 12 left of 15 and goes, so only PZ
  // 13 with 4 of 4 stays. Unmerged, the first row of PZ 12 has 10 of 10 and stays beside PZ 13,
  // which makes two.
  limits.untouchedOnly = true;
  merged = finishRotation(rows, limits, 3);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].document, "PZ 13");
  limits.mergeDocuments = false;
  EXPECT_EQ(finishRotation(rows, limits, 3).size(), 2u);
}

TEST(LotRotation, ThePrintoutListsTheRestingLotsFromTheApprovedPositions) {
  testing::DataSetBuilder set;
  set.parameter("MEMIL", xbase::Value("999999.999"));
  ProductCard p;
  p.index = "A1";
  p.name = "Kabel";
  p.secondName = "miedziany";
  set.product(p);
  StockCard card;
  card.warehouse = "  1";
  card.index = "A1";
  card.stock = 9;
  set.stockCard(card);
  // The two lots add up to the card's stock of 9. Only PZ 12 gets a document below; PZ 14 is left
  // without one to show how such a lot prints.
  set.lot(lotOf(march(5), 6)).lot(lotOf(march(8), 3, "14"));
  documents::DocumentHeader receipt;
  receipt.key.warehouse = "  1";
  receipt.key.kind = "PZ";
  receipt.key.sign = "+";
  receipt.key.number = "12";
  receipt.date = march(5);
  documents::DocumentPosition delivered;
  delivered.index = "A1";
  delivered.quantity = 10;
  delivered.lot = lotOf(march(5), 6).number;
  set.document(documents::DocumentSet::Approved, receipt, {delivered});
  // The copy keeps the warehouse of the receipt; kind, sign, number and date are then replaced.
  documents::DocumentHeader issue = receipt;
  issue.key.kind = "WZ";
  issue.key.sign = "-";
  issue.key.number = "3";
  issue.date = march(20);
  documents::DocumentPosition issued;
  issued.index = "A1";
  issued.quantity = 4;
  set.document(documents::DocumentSet::Approved, issue, {issued});

  // The print file is named without a directory, so the working directory has to be the data set's
  // root, where the lines are read back.
  const testing::CurrentDirectory here(set.root());
  {
    catalogue::TableUse lots(kLotsTable, "");
    const table::AreaSelection selected(xbase::context().extension<table::WorkAreas>(), lots->area());
    // The lot list is started with its defaults before the rotation report, which works on the
    // lots table opened and selected above.
    startLotList(lotReportDefaults());
    ASSERT_TRUE(startRotationReport(*lots, kLimits, ""));
    EXPECT_TRUE(output::directOutputToFile("ROTACJA.PRN", false));
    output::printReport({"", "KMPR", {}});
    // The output is closed before the report ends and the filter is cleared, all while the lots
    // table is still open; the file is read only afterwards.
    EXPECT_TRUE(output::endOutputToFile());
    endRotationReport();
    lots->setFilter("");
  }
  std::vector<std::string> lines = testing::printFileLines(set.root() + "/ROTACJA.PRN");
  for (std::string& line : lines) line = catalogue::rightTrimmed(line);
  EXPECT_NE(std::ranges::find_if(lines, [](const std::string& l) { return l.find("Rotacja wg obrotów") != std::string::npos; }),
            lines.end());
  const auto first = std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with("  1 A1"); });
  ASSERT_NE(first, lines.end());
  // Each lot takes two lines, the card and then its figures. PZ 14 shows 0.000 delivered, and its
  // last receipt is blank although the card had one on 5 March, before this lot came. The issue of
  // 20 March is the card's and shows for both lots.
  const std::vector<std::string> wanted{
      "  1 A1                   Kabel miedziany",
      "PZ 12         24.03.05     10.000      6.000      9.000 24.03.05 24.03.20",
      "  1 A1                   Kabel miedziany",
      "PZ 14         24.03.08      0.000      3.000      9.000          24.03.20",  // no receipt of its own
  };
  // The count is capped at the lines there are, so a short printout fails the comparison and is
  // not read past its end.
  EXPECT_EQ(std::vector<std::string>(first, first + std::min<std::ptrdiff_t>(lines.end() - first, 4)), wanted);
}

}  // namespace
}  // namespace gm::cards
