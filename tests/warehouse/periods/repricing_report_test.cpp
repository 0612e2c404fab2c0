// The repricing's reports printed into a print file: the positions per
// warehouse with totals equal to the sums of their lines, the sums per
// warehouse and per index from the work table (gone after the report), a
// range of warehouses, and the summary on screen and printed.
#include <algorithm>

#include "platform/console/keys.h"
#include "library/output/screen_preview.h"
#include "platform/native/file_names.h"
#include "platform/xbase/functions.h"
#include "printed_report.h"
#include "repricing_fixture.h"
#include "support/current_directory.h"
#include "warehouse/periods/repricing/repricing_reports.h"
#include "warehouse/periods/repricing/repricing_tables.h"

namespace gm::repricing {
namespace {

namespace key = console::key;
using testing::containing;
using xbase::Value;

// Builds one small repricing, prints its reports through hooked xBase routines and searches the
// printed lines for amounts worked out by hand. The constructor fills the cards, selects them and
// sets the prices. A test then queues the range form and the menu choices, in that order, and only
// afterwards calls print(), which opens the tables, declares the variables for the report and lets
// it use up the queued keys. The summary shown on screen is read from the recorded dialogs
// instead.
class RepricingReportTest : public RepricingTest {
 protected:
  RepricingReportTest() : report_(set) {
    hooks.add("STARTWYDR", [](xbase::Args&) {
      startRepricingReport();
      return Value();
    });
    hooks.add("KONWYDR", [](xbase::Args&) { return xbase::functions().call("KONWYDR_K", xbase::ValueList{}); });
    hooks.add("ENDWYDR", [](xbase::Args&) { return xbase::functions().call("ENDWYDR_K", xbase::ValueList{}); });
    // A1 in both warehouses goes from 5.00 to 6.00; B2 keeps its price:
    // warehouse 1 60.00 -> 70.00, warehouse 2 10.00 -> 12.00.
    for (const char* index : {"A1", "B2"}) product(index);
    card("  1", "A1", 10, 50, 5);
    card("  1", "B2", 4, 10, 2.5);
    card("  2", "A1", 2, 10, 5);
    select(1.2, kRepricing, "");
    // The multiplier 1.2 proposes 2.5 x 1.2 = 3.00 for B2; typing 2.5 over it keeps B2 in the
    // repricing with an unchanged price.
    newPrices("  1", "B2", 2.5, 2.5);
  }
  void entry(int n) { report_.entry(n); }
  // The range form left empty but for the lower warehouse bound.
  void range(const char* fromWarehouse = "") {
    report_.type(fromWarehouse);
    report_.keys({key::Enter, key::Enter, key::Enter, key::Enter});
  }
  // Prints the report chosen by the keys queued before (or shows it on
  // screen); its printed lines.
  std::vector<std::string> print(bool onScreen = false) {
    catalogue::TableUse products(cards::kProductsTable, ""), stockCards(cards::kStockCardsTable, "");
    RepricingTables tables(false);
    // The routine level comes before the private variables: they belong to it and end with it, so
    // one print leaves none behind for the next.
    const xbase::Routine routine("TEST_REPORT");
    xbase::MemvarStore& memvars = set.context().memvars;
    memvars.declarePrivate("NRREM", Value(kRepricing));
    memvars.declarePrivate("R_OPISEK", Value("Przecena"));
    memvars.declarePrivate("NT", Value("PC"));
    // The counter gives each print within a test its own file, PC1.PRN and then PC2.PRN, so lines
    // of an earlier report cannot turn up in a later one.
    if (!onScreen) return report_.print("PC" + std::to_string(++printed_) + ".PRN", {"Przecena", "PC", {}});
    output::previewReport({"Przecena", "PC", {}});
    return {};
  }
  static void expectAmounts(const std::string& line, std::initializer_list<const char*> amounts) {
    for (const char* amount : amounts) EXPECT_NE(line.find(amount), std::string::npos) << line << " lacks " << amount;
  }

  xbase::FunctionOverrides hooks;
  int printed_ = 0;
  // Members are built in the order of declaration, so this stands before report_ exists and
  // outlives it.
  testing::CurrentDirectory here{set.root()};
  testing::ReportConsole report_;
};

TEST_F(RepricingReportTest, PositionsPerWarehouseTotalWhatTheirLinesShow) {
  range();
  entry(1);
  entry(1);
  const std::vector<std::string> lines = print();
  EXPECT_EQ(containing(lines, "Mag.    1").size(), 1u);
  EXPECT_EQ(containing(lines, "Mag.    2").size(), 1u);
  // A position takes two lines, the index first and its amounts below, hence the step to the next
  // line. The search stops at the first match, so "A1" here means the card of warehouse 1.
  const auto after = [&lines](std::string_view text) {
    return *(std::ranges::find_if(lines, [text](const std::string& l) { return l.starts_with(text); }) + 1);
  };
  expectAmounts(after("A1"), {"10.000", "5.00", "50.00", "6.00", "60.00", "10.00"});
  const std::string b2 = after("B2");
  // The old price 2.50 is printed ahead of the value 10.00 (4 x 2.50), so the search starts at the
  // value, where another 2.50 could only be a new price.
  EXPECT_EQ(b2.find("2.50", b2.find("10.00")), std::string::npos) << "no new price when unchanged: " << b2;
  expectAmounts(containing(lines, "RAZEM MAGAZYN    1").at(0), {"60.00", "70.00", "10.00"});
  expectAmounts(containing(lines, "RAZEM MAGAZYN    2").at(0), {"10.00", "12.00", "2.00"});
  expectAmounts(containing(lines, "OGÓŁEM").at(0), {"70.00", "82.00", "12.00"});
}

TEST_F(RepricingReportTest, SumsPerWarehouseOrPerIndexComeFromAWorkTableThatIsErasedAfterwards) {
  // Both groupings split the same 70.00 -> 82.00. Per index, A1 joins its two cards, 50.00 + 10.00
  // = 60.00 before and 60.00 + 12.00 = 72.00 after, while B2 stays at 10.00.
  const struct {
    int report;
    std::vector<std::pair<const char*, std::vector<const char*>>> rows;
  } cases[] = {
      {1, {{"  1", {"60.00", "70.00", "10.00"}}, {"  2", {"10.00", "12.00", "2.00"}}}},
      {2, {{"A1", {"60.00", "72.00", "12.00"}}, {"B2", {"10.00", "10.00", "0.00"}}}},
  };
  for (const auto& c : cases) {
    range();
    entry(c.report);
    entry(2);
    const std::vector<std::string> lines = print();
    for (const auto& [key, amounts] : c.rows) {
      const auto found = std::ranges::find_if(lines, [key](const std::string& l) { return l.starts_with(key); });
      ASSERT_NE(found, lines.end()) << key;
      for (const char* amount : amounts) EXPECT_NE(found->find(amount), std::string::npos) << *found;
    }
    expectAmounts(containing(lines, "RAZEM").at(0), {"70.00", "82.00", "12.00"});
    // Checked after each of the two reports, so the second one also starts without the work table
    // of the first.
    EXPECT_FALSE(native::fileExists(set.root() + "/ROBPC.DBF"));
  }
}

TEST_F(RepricingReportTest, ARangeOfWarehousesLeavesTheOthersOut) {
  // The upper bound stays open, so warehouse 2 remains and the total shrinks to its own 10.00 ->
  // 12.00.
  range("2");
  entry(1);
  entry(2);
  const std::vector<std::string> lines = print();
  EXPECT_TRUE(containing(lines, "  1 ").empty());
  expectAmounts(containing(lines, "RAZEM").at(0), {"10.00", "12.00", "2.00"});
}

TEST_F(RepricingReportTest, TheSummaryIsShownOnScreenOrPrintedOnOnePage) {
  range();
  entry(3);
  print(true);
  ASSERT_FALSE(set.dialogs().shown.empty());
  // The preview gives back no lines; its text is the last dialog shown, with ';' between the
  // lines.
  const std::string shown = set.dialogs().shown.back();
  EXPECT_TRUE(shown.starts_with(catalogue::polish("ZESTAWIENIE-PODSUMOWANIE PRZECENY;Nr przeceny:     7;"))) << shown;
  EXPECT_NE(shown.find(catalogue::polish(";Różnica:                  ")), std::string::npos) << shown;

  // The preview has used up the queued keys, so the form and the choice are queued again for the
  // printed run.
  range();
  entry(3);
  const std::vector<std::string> lines = print();
  EXPECT_EQ(containing(lines, "PODSUMOWANIE PRZECENY").size(), 1u);
  expectAmounts(containing(lines, "Wartość kartotek:").at(0), {"70.00"});
  expectAmounts(containing(lines, "Wartość po przeszacowaniu:").at(0), {"82.00"});
  expectAmounts(containing(lines, "Różnica:").at(0), {"12.00"});
}

}  // namespace
}  // namespace gm::repricing
