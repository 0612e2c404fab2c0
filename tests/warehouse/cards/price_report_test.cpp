// The price report: the product cards, stock cards or lots priced at or
// below the limit, read from the first record of the table whatever record
// is current, printed under the limit and the table's title with the
// product's name and the value of each row.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "library/output/print_target.h"
#include "library/output/report_driver.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "support/print_file_lines.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/price_report.h"

namespace gm::cards {
namespace {

// The same index has different prices in different tables, such as C3 at 1.50 on its product card
// and 1.25 in its lot, so rows read from the wrong table show up as a wrong result.
class PriceReportTest : public ::testing::Test {
 protected:
  PriceReportTest() {
    set.parameter("MKCKMCENA", xbase::Value("R"));
    product("A1", "Gwoździe", 2.00, 3);
    product("B2", "Śruby", 5.00, 1);
    product("C3", "Wkręty", 1.50, 2);
    // The value is 6.01 although 3 x 2.00 is 6.00; the grosz shows whether the report takes the
    // card's stored value or multiplies.
    card("  1", "A1", 2.00, 3, 6.01);
    card("  2", "B2", 5.00, 1, 5.00);
    lot("  1", "C3", 1.25, 4);
    lot("  1", "B2", 2.50, 1);
  }

  void product(const char* index, const char* name, double price, double stock) {
    ProductCard p;
    p.index = index;
    // Names go into the table in code page 852, so a name read back from a row is compared with a
    // converted text.
    p.name = codepage::pl852(name);
    p.price = price;
    p.stock = stock;
    set.product(p);
  }
  void card(const char* warehouse, const char* index, double price, double stock, double value) {
    StockCard c;
    c.warehouse = warehouse;
    c.index = index;
    c.price = price;
    c.stock = stock;
    c.value = value;
    set.stockCard(c);
  }
  void lot(const char* warehouse, const char* index, double price, double stock) {
    Lot l;
    l.warehouse = warehouse;
    l.index = index;
    l.purchasePrice = price;
    l.stock = stock;
    set.lot(l);
  }

  // Runs the report with a callback that prints into a file instead of showing a screen, then
  // returns the file's lines.
  std::vector<std::string> printed(PricedTable table, double limit) {
    // Must stay in scope until the printing ends: the print file is named without a folder and is
    // later read from the data set's root.
    const testing::CurrentDirectory here(set.root());
    EXPECT_TRUE(reportPrices(table, limit, [](const output::ReportRequest& report) {
      EXPECT_TRUE(output::directOutputToFile("CENY.PRN", false));
      output::printReport(report);
      EXPECT_TRUE(output::endOutputToFile());
    }));
    return testing::printFileLines(set.root() + "/CENY.PRN");
  }

  testing::DataSetBuilder set;
};

std::vector<std::string> indexesOf(const std::vector<PricedRow>& rows) {
  std::vector<std::string> indexes;
  // Cut to two characters, the length of the test's indexes, which drops any padding of the field.
  for (const PricedRow& row : rows) indexes.push_back(row.index.substr(0, 2));
  return indexes;
}

TEST_F(PriceReportTest, RowsAtOrBelowTheLimitFromEachTable) {
  struct Case {
    PricedTable table;
    double limit;
    std::vector<std::string> indexes;
  };
  const Case cases[] = {
      {PricedTable::Products, 2.00, {"A1", "C3"}},
      {PricedTable::Products, 1.49, {}},
      {PricedTable::StockCards, 5.00, {"A1", "B2"}},
      {PricedTable::StockCards, 4.99, {"A1"}},
      {PricedTable::Lots, 2.50, {"C3", "B2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found = indexesOf(pricedAtOrBelow(c.table, c.limit));
    std::vector<std::string> wanted = c.indexes;
    // Both lists are sorted, so the test does not depend on the order in which rows are read.
    std::sort(found.begin(), found.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(found, wanted) << static_cast<int>(c.table) << " " << c.limit;
  }
}

TEST_F(PriceReportTest, ValueOfACardIsItsOwnAndOfALotStockTimesPrice) {
  const std::vector<PricedRow> cards = pricedAtOrBelow(PricedTable::StockCards, 2.00);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].value, 6.01);
  // The stock card was written without a name; the row's name has to come from the product card
  // with the same index.
  EXPECT_EQ(catalogue::trimmed(cards[0].name), codepage::pl852("Gwoździe"));
  const std::vector<PricedRow> lots = pricedAtOrBelow(PricedTable::Lots, 1.25);
  ASSERT_EQ(lots.size(), 1u);
  // A lot has no value set here, so it is computed: 4 x 1.25 = 5.00.
  EXPECT_DOUBLE_EQ(lots[0].value, 5.00);
}

TEST_F(PriceReportTest, PrintedUnderTheLimitAndTheTableWithNames) {
  const std::vector<std::string> lines = printed(PricedTable::StockCards, 2.00);
  // Returns the first line holding the text, or the end iterator, which serves both the presence
  // and the absence checks.
  const auto holding = [&lines](std::string_view text) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_NE(holding("Raport produktów o cenach niższych od 2.00"), lines.end());
  EXPECT_NE(holding("w Kartotece Magazynowej"), lines.end());
  const auto heading = holding("Mag.");
  // Stops the test here if the heading is missing, since the end iterator must not be
  // dereferenced.
  ASSERT_NE(heading, lines.end());
  EXPECT_NE(heading->find(" Nazwa"), std::string::npos);
  EXPECT_NE(heading->find("Wartość"), std::string::npos);
  const auto row = holding("Gwoździe");
  ASSERT_NE(row, lines.end());
  // The warehouse keeps its three-character width, followed by one blank and the index.
  EXPECT_EQ(row->substr(0, 6), "  1 A1");
  EXPECT_NE(row->find("6.01"), std::string::npos);
  // B2 costs 5.00, above the limit of 2.00, so its name must not be printed.
  EXPECT_EQ(holding("Śruby"), lines.end());
}

}  // namespace
}  // namespace gm::cards
