// Printed document reports over the small data set, through the report
// driver into a print file: the body of each layout family (golden lines),
// the closing totals against the sum of the printed lines, hidden values,
// and the work table erased at the end.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "report_tables_fixture.h"
#include "support/child_process.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/table_pattern_text.h"
#include "platform/table/area_scope.h"
#include "platform/native/directories.h"
#include "warehouse/module/warehouse_access.h"
#include "warehouse/reports/report_choices.h"
#include "warehouse/reports/suite_records.h"
#include "warehouse/reports/work_table.h"

namespace gm::reports {
namespace {

// Prints a report through the fixture and cuts the result down to what the tests compare: the
// lines of the body, and the numbers in a line. The headers of the pages are left out.
class PrintedReport : public test::ReportTables {
 protected:
  // The lines after the column titles' rule of "=", page after page.
  std::vector<std::string> body(const std::string& report) { return afterRule(print(report)); }
  // Walks the lines once. A line made only of "=" starts the body and a form feed ends it. A
  // header may hold several such rules, so what was collected since the start of the page is
  // thrown away at each one and only the text below the last rule remains. A closing rule indented
  // by blanks does not count as one.
  static std::vector<std::string> afterRule(const std::vector<std::string>& lines) {
    std::vector<std::string> body;
    std::size_t pageStart = 0;
    bool inBody = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (const std::size_t feed = lines[i].find('\f'); feed != std::string::npos) {
        // the page's last line ends with the feed; the next page's header begins
        if (inBody && feed > 0) body.push_back(lines[i].substr(0, feed));
        inBody = false;
        // Remembers where the next page begins in the collected lines, so that a rule on that page
        // cannot remove lines of an earlier page.
        pageStart = body.size();
      } else if (!lines[i].empty() && lines[i].find_first_not_of('=') == std::string::npos) {
        body.resize(pageStart);  // what stood over the page's last rule is its header
        inBody = true;
      } else if (inBody) {
        body.push_back(lines[i]);
      }
    }
    return body;
  }

  // The numbers at the end of a line (the label left out).
  static std::vector<double> numbers(const std::string& line, std::size_t from) {
    // The offset counts bytes, and a Polish letter takes two of them; it must fall after the label
    // and not beyond the end of the line, or substr throws.
    std::istringstream words(line.substr(from));
    std::vector<double> found;
    for (std::string word; words >> word;) {
      std::replace(word.begin(), word.end(), ',', '.');  // per-cents print with a decimal comma
      // stod throws on a word that does not begin with a number, but it reads 24/0000002 as 24, so
      // the offset must also lie behind any document number.
      found.push_back(std::stod(word));
    }
    return found;
  }
};

TEST_F(PrintedReport, WarehouseSumsAndTheirTotal) {
  // The four lines are the two warehouses, a separating line and the total.
  const std::vector<std::string> lines = body("11");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "  1                                 10            50             4            20");
  EXPECT_EQ(lines[1], "  2                                  0             0             2             6");
  EXPECT_EQ(lines[3], "OGÓŁEM:                             10            50             6            26");
  // The closing line is the sum of the printed rows.
  std::vector<double> sum(4, 0);
  for (std::size_t i = 0; i < 2; ++i) {
    // Byte 30 lies in the blanks between the label and the first number, in the rows as in the
    // total, where the two Polish letters shift the columns by two bytes.
    const std::vector<double> row = numbers(lines[i], 30);
    for (std::size_t c = 0; c < 4; ++c) sum[c] += row[c];
  }
  EXPECT_EQ(sum, numbers(lines[3], 30));
  EXPECT_FALSE(std::filesystem::exists(set.root() + "/ROB11.DBF")) << "the work table is erased at the end";
}

TEST_F(PrintedReport, IndexSumsWithIndexAndWarehouseTotals) {
  const std::vector<std::string> lines = body("22");
  const std::vector<std::string> expected{
      "Mag.   1",
      std::string(50, '-'),
      "AB01       Śruba ocynkowana",
      "            5                                       10            50             0             0",
      "                                         " + std::string(55, '-'),
      "Razem indeks AB01                                   10            50             0             0",
      "AB02       Nakrętka",
      "            5                                        0             0             4            20",
      "                                         " + std::string(55, '-'),
      "Razem indeks AB02                                    0             0             4            20",
      "                                         " + std::string(55, '-'),
      "Razem Magazyn   1                                   10            50             4            20",
      "Mag.   2",
  };
  // Only the beginning is compared line by line, up to the heading of warehouse 2; the lines after
  // it are skipped, except for the closing total.
  ASSERT_GE(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_EQ(lines.back(), "OGÓŁEM                                              10            50             6            26");
}

TEST_F(PrintedReport, SalesByDocumentWithWarehouseTotals) {
  // Leaves the single WZ of the small set, so the warehouse total and the grand total both rest on
  // one document.
  filter("F_RODZD", xbase::Value("WZ"));
  const std::vector<std::string> lines = body("71");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "  1");
  EXPECT_NE(lines[2].find("24/0000002 05.03.24 O'Brien"), std::string::npos);
  EXPECT_NE(lines[2].find("32            20            12   37,50   60,00 Odbiorca Łódź"), std::string::npos);
  EXPECT_TRUE(lines[4].starts_with("Razem   1:"));
  EXPECT_TRUE(lines[6].starts_with("Razem:"));
  // Sales of 32 less the cost of 20 leave a profit of 12, which is 37.5 % of the sales and 60 % of
  // the cost. Reading starts at byte 7, behind "Razem:".
  EXPECT_EQ(numbers(lines[6], 7), (std::vector<double>{32, 20, 12, 37.5, 60, 0}));
}

// The quantity total of the sales by index: a switch the parameter form
// stores as a logical, a parameter file as "T".
TEST_F(PrintedReport, SalesByIndexTotalTheQuantityWhereTheSwitchIsOn) {
  // Prints report 72 with the switch at the given value and returns its last line, or an empty
  // text if nothing was printed.
  const auto closing = [&](const xbase::Value& summed) {
    set.parameter("MEMSUMIL", summed);
    filter("F_RODZD", xbase::Value("WZ"));  // the end of a report releases the filter
    // The print file of the previous run is removed, so that the lines read belong to this run
    // alone. If there is no such file, remove just returns false.
    std::filesystem::remove(set.root() + "/RAPORT.PRN");
    const std::vector<std::string> lines = body("72");
    return lines.empty() ? std::string() : lines.back();
  };
  const std::string off = closing(xbase::Value(false));
  for (const xbase::Value& on : {xbase::Value("T"), xbase::Value(true)}) {
    SCOPED_TRACE(on.isLogical() ? "logical" : "text");
    const std::string summed = closing(on);
    EXPECT_TRUE(summed.starts_with("Razem")) << summed;
    // The switch adds a number to the closing line. Comparing counts keeps the test free of the
    // column's position.
    EXPECT_GT(numbers(summed, 6).size(), numbers(off, 6).size()) << summed << "\n" << off;
  }
}

// Hidden values hide the sums of the closing line as they hide each row's;
// the per-cents print on both.
TEST_F(PrintedReport, HiddenValuesLeaveOnlyThePerCentsInTheSalesTotals) {
  // the WZ of the small set: sales 32, cost 20
  const auto closing = [&](const char* report, const char* hidden) {
    // The parameter and the filter are set again before each run, and the numbers are read from
    // behind the colon of the closing line.
    set.parameter("MEMBEZCEN", xbase::Value(hidden));
    filter("F_RODZD", xbase::Value("WZ"));  // the end of a report releases the filter
    std::filesystem::remove(set.root() + "/RAPORT.PRN");
    const std::vector<std::string> lines = body(report);
    const std::string last = lines.empty() ? std::string() : lines.back();
    return numbers(last, last.find(':') + 1);
  };
  for (const char* report : {"71", "73", "75"}) {
    const std::vector<double> shown = closing(report, "N");
    // Guards the range of five elements taken below. Only the first five are compared, because
    // report 71 prints a further number after the per-cents.
    ASSERT_GE(shown.size(), 5u) << report;
    EXPECT_EQ(std::vector<double>(shown.begin(), shown.begin() + 5), (std::vector<double>{32, 20, 12, 37.5, 60}))
        << report;
    // With the values hidden, sales, cost and profit vanish from the line, and 37.5 and 60 are the
    // only numbers left.
    EXPECT_EQ(closing(report, "T"), (std::vector<double>{37.5, 60})) << report;
  }
}

// The switch hides them as a parameter file may hold it ("T") and as the
// parameter form stores it (a logical).
TEST_F(PrintedReport, HiddenValuesLeaveTheValueColumnsEmpty) {
  for (const xbase::Value& hidden : {xbase::Value("T"), xbase::Value(true)}) {
    SCOPED_TRACE(hidden.isLogical() ? "logical" : "text");
    set.parameter("MEMBEZCEN", hidden);
    std::filesystem::remove(set.root() + "/RAPORT.PRN");
    const std::vector<std::string> lines = body("11");
    ASSERT_EQ(lines.size(), 4u);
    // The quantities 10 and 4 keep their columns while the values 50 and 20 turn into blanks, so
    // the line is as long as with the values shown.
    EXPECT_EQ(lines[0], "  1                                 10                           4              ");
    EXPECT_EQ(lines[3], "OGÓŁEM:                             10                           6              ");
  }
}

TEST_F(PrintedReport, ContractorAndIndexRowsOnTwoLinesWithContractorTotals) {
  const std::string rule = std::string(22, ' ') + std::string(69, '-');
  // A row takes two lines, names first and numbers below. The last column is the received quantity
  // less the issued one: 10, then -4, and 6 in the total. The RW, which has no contractor, gives
  // no row and is not in the totals either.
  const std::vector<std::string> expected{
      "Hurtownia Żuraw AB01   Śruba ocynkowana",
      "                                 10            50             0             0            10",
      rule,
      "Razem Hurtownia Żuraw            10            50             0             0            10",
      "O'Brien         AB02   Nakrętka",
      "                                  0             0             4            20            -4",
      rule,
      "Razem O'Brien                     0             0             4            20            -4",
      std::string(22, ' ') + std::string(69, '='),
      "OGÓŁEM:                          10            50             4            20             6",
  };
  std::vector<std::string> lines = body("52");
  // Cuts the blanks at the end. For a line of blanks only, find_last_not_of gives npos, and adding
  // one wraps to 0, so the whole line is emptied.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  EXPECT_EQ(lines, expected);
}

TEST_F(PrintedReport, NestedGroupsCloseInnermostFirstAndSumTheirLines) {
  const std::vector<std::string> lines = body("91");
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].substr(45), "PZ 24/0000001  AB01              10            50");
  EXPECT_TRUE(lines[4].starts_with("  Razem zlec."));
  EXPECT_TRUE(lines[6].starts_with("  Razem konto"));
  EXPECT_TRUE(lines[8].starts_with("RAZEM"));
  std::vector<double> sum(2, 0);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::vector<double> row = numbers(lines[i], 75);
    sum[0] += row[0];
    sum[1] += row[1];
  }
  // The three documents have the same order and account, so one group of each level holds them and
  // the three totals must agree with the sum of the rows. A total that was not carried outward
  // would show here.
  for (std::size_t total : {4u, 6u, 8u}) EXPECT_EQ(numbers(lines[total], 75), sum) << lines[total];
}

TEST_F(PrintedReport, DocumentsWithTheirPositionsAndKindAndWarehouseTotals) {
  const std::vector<std::string> lines = body("13");
  std::vector<std::string> labels;
  // Picks out the headings and totals and cuts them to their label: the search runs back from byte
  // 17, so at most 18 bytes remain, just enough for "Razem dokumenty PZ". "OG" is matched without
  // the Polish letter after it.
  for (const std::string& line : lines)
    if (line.starts_with("Razem") || line.starts_with("Magazyn") || line.starts_with("OG")) 
      labels.push_back(line.substr(0, line.find_last_not_of(' ', 17) + 1));
  // A document of one position has no total of its own.
  EXPECT_EQ(labels, (std::vector<std::string>{"Magazyn   1", "Razem dokumenty PZ", "Razem dokumenty WZ", "Razem Magazyn   1",
                                              "Magazyn   2", "Razem dokumenty RW", "Razem Magazyn   2", "OGÓŁEM"}));
  EXPECT_EQ(lines[1], std::string(45, '-'));  // under the warehouse's heading
  EXPECT_TRUE(lines[2].starts_with("PZ  24/0000001 04.03.24 Hurtownia Żuraw"));
  EXPECT_TRUE(lines[3].starts_with("   1 AB01   Śruba ocynkowana"));
  // The label of the last line takes eight bytes, so byte 10 is behind it. The quantities are 10
  // received and 4 + 2 = 6 issued, the values 50 and 20 + 6 = 26.
  EXPECT_EQ(numbers(lines.back(), 10), (std::vector<double>{10, 50, 6, 26}));
}

// The error reports over the working set: under each failed position the
// text of its letter from the tenth column; report 81 ends with the number
// of errors.
class ApprovalErrorReport : public PrintedReport {
 protected:
  // Adds a document of three positions to the working set: two with an error letter and one
  // without. The third shows that a position free of errors is not counted.
  ApprovalErrorReport() {
    const documents::DocumentKey k = test::key("  1", "WZ", "-", "24/0000009");
    documents::DocumentHeader h;
    h.key = k;
    h.date = xbase::Date::fromYmd(2024, 3, 7);
    std::vector<documents::DocumentPosition> positions{test::position(k, "AB01", 1, 5),
                                                       test::position(k, "AB02", 2, 5), test::position(k, "CD01", 1, 3)};
    positions[0].errorLetter = "U";
    positions[1].errorLetter = "C";
    for (auto& p : positions) p.date = h.date;
    set.document(documents::DocumentSet::Working, h, positions);
    set.parameter("RODZ_DOK", xbase::Value("R"));  // the working documents, where approval left its letters
  }
  // Whether a line under a position shows the text from the tenth column.
  static bool showsText(const std::vector<std::string>& lines, const char* text) {
    // Nine blanks in front of the text pin it to the tenth column; the same words elsewhere in a
    // line would not be found.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.starts_with(std::string(9, ' ') + text); });
  }
  static std::string trimmedEnd(const std::string& line) { return line.substr(0, line.find_last_not_of(' ') + 1); }
};

TEST_F(ApprovalErrorReport, ByDocumentEachErrorIsNamedAndCounted) {
  const std::vector<std::string> lines = body("81");
  EXPECT_TRUE(showsText(lines, "Niedopuszczalne stany ujemne"));
  EXPECT_TRUE(showsText(lines, "Niezgodne ceny na Kartotece Magazynowej"));
  ASSERT_FALSE(lines.empty());
  // Two of the three positions carry a letter, hence 2.
  EXPECT_EQ(trimmedEnd(lines.back()), "RAZEM ILOŚĆ BLĘDÓW:       2");  // the position without a letter is no error
}

TEST_F(ApprovalErrorReport, ByIndexEachErrorIsNamed) {
  const std::vector<std::string> lines = body("82");
  EXPECT_TRUE(showsText(lines, "Niedopuszczalne stany ujemne"));
  EXPECT_TRUE(showsText(lines, "Niezgodne ceny na Kartotece Magazynowej"));
}

TEST_F(PrintedReport, HiddenValuesEmptyTheValueColumnsOfTabularReports) {
  set.parameter("MEMBEZCEN", xbase::Value("T"));
  const std::vector<std::string> lines = body("52");
  ASSERT_EQ(lines.size(), 10u);
  // The quantities received and issued and their difference stay, 10, 0 and 10, while both value
  // columns are blank. The names of the contractor and the index stand on the line above.
  EXPECT_EQ(lines[1], "                                 10                           0                          10");
  EXPECT_EQ(lines[9], "OGÓŁEM:                          10                           4                           6");
}

TEST_F(PrintedReport, AWorkTableHeldByAnotherSessionCancelsTheReport) {
  open();
  testing::Signal held, done;
  // Two signals fix the order across the processes: the child opens the work table and posts held,
  // the report runs here while the table is still in use, and done lets the child finish. Without
  // them the report could run before the table was opened or after it was released.
  testing::ChildProcess other([&] {
    if (openWorkTable("11", {catalogue::charField("MAGAZYN", 3)}) == nullptr) return false;
    held.post();
    return done.wait();
  });
  ASSERT_TRUE(held.wait());
  // The report must give up with a message and not print from a table that it could not replace.
  EXPECT_FALSE(runReport("11"));
  done.post();
  EXPECT_TRUE(other.wait());
  ASSERT_FALSE(set.dialogs().shown.empty());
  EXPECT_EQ(set.dialogs().shown.back(), codepage::pl852("Nie powiodło się skasowanie poprzedniego zbioru roboczego"));
}

// The register the reports are started from shows its own subset again,
// and a report run again under the same conditions recomputes without a
// question, whether its work table is kept or not.
TEST_F(PrintedReport, ARunLeavesTheDocumentTablesAsTheyWereAndAsksNothingWhenRunAgain) {
  open();
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // What a table looked like before the report: its filter, its order and its record. The pointers
  // stay usable only while the tables remain open in their work areas.
  struct Held {
    table::Table* table;
    std::string filter;
    int order;
    std::uint32_t recno;
  };
  std::vector<Held> held;
  for (const char* alias : {"DO", "DOP"}) {
    table::Table* table = areas.table(areas.areaOf(alias));
    ASSERT_NE(table, nullptr);
    // At least two orders are needed, since the test selects the second one below.
    ASSERT_GT(table->orderCount(), 1);
    // Filter, order and record are set on purpose, so that a report which merely left the tables
    // in some default state would fail the comparison.
    table->setFilter("RODZDOK = 'WZ'");
    table->setOrder(2);
    table->first();
    ASSERT_FALSE(table->eof());
    // The values are read back from the table and not repeated from the calls above, so the
    // comparison holds even if the table keeps the filter text in another form.
    held.push_back({table, table->filterText(), table->order(), table->recno()});
  }
  EXPECT_TRUE(runReport("11"));
  // The work table is closed before the state is compared, and before the runs below begin to
  // count on its file being there or not.
  closeWorkTable("11", true);
  for (const Held& h : held) {
    EXPECT_EQ(h.table->filterText(), h.filter);
    EXPECT_EQ(h.table->order(), h.order);
    EXPECT_EQ(h.table->recno(), h.recno);
  }

  for (const char* kept : {"T", "N"}) {
    set.parameter("MEMWYDR", xbase::Value(kept));
    std::vector<std::vector<std::string>> runs;
    // Two runs under the same conditions must print the same lines and show no dialog. With "N"
    // the second run finds the work table of the first still on disk.
    for (int run = 0; run < 2; ++run) {
      std::filesystem::remove(set.root() + "/RAPORT.PRN");
      runs.push_back(body("11"));
    }
    EXPECT_EQ(runs[0], runs[1]) << kept;
    EXPECT_TRUE(set.dialogs().shown.empty()) << kept;
    // The file remains after the runs with "N" and is gone with "T".
    EXPECT_EQ(std::filesystem::exists(set.root() + "/ROB11.DBF"), std::string(kept) == "N");
  }
}

TEST_F(PrintedReport, MonthlyTurnoverTakesTheArchiveUnderTheSameConditions) {
  // the archive in a directory of its own: a receipt of warehouse 1 and an
  // issue of warehouse 2 in February
  native::createDirectories(set.root() + "/ARCH");
  xbase::context().extension<catalogue::CatalogueState>().classDirectories.set("09_MAG", "\\ARCH\\");
  // Writes a document of one position at 2.00 to the archive. Both archived documents use the same
  // number; warehouse, kind and sign keep their keys apart.
  const auto archived = [&](const char* warehouse, const char* kind, const char* sign, double quantity) {
    documents::DocumentHeader h;
    h.key = test::key(warehouse, kind, sign, "24/0000009");
    h.date = xbase::Date::fromYmd(2024, 2, 10);
    documents::DocumentPosition p = test::position(h.key, "AB01", quantity, 2.00);
    p.date = h.date;
    set.document(documents::DocumentSet::Archive, h, {p});
  };
  archived("  1", "PZ", "+", 5);
  archived("  2", "RW", "-", 7);
  // The period starts with January 2024, for which there is no document and so no line.
  set.parameter("MEMARCH", xbase::Value("T")).parameter("CMCPOCZ", xbase::Value("2401"));
  // Both bounds name warehouse 1. They must apply to the archive as well, or the 7 issued from
  // warehouse 2 would appear in February.
  filter("F_MAG_O", xbase::Value("  1"));
  filter("F_MAG_D", xbase::Value("  1"));
  const std::vector<std::string> lines = body("43");
  // February from the archive (warehouse 2's issue left out as the approved
  // one is), March from the approved set, the sum of both
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "2402              5            10             0             0             0             0");
  // Three columns for receipts and three for issues: quantity, value and value at the selling
  // price less discount. The receipt gives 10 * 5.00 = 50 and 10 * 7.20 = 72, the issue 4 * 5.00 =
  // 20 and 4 * 8.00 = 32.
  EXPECT_EQ(lines[1], "2403             10            50            72             4            20            32");
  EXPECT_EQ(lines[2], "Razem            15            60            72             4            20            32");
}

class UndeliveredReport : public PrintedReport {
 protected:
  // Builds lots that point back to their receipts by kind, number and position. One PZ has a lot
  // in stock and one used up; two PW documents in two warehouses have three lots with stock left.
  UndeliveredReport() {
    const auto lot = [&](const char* warehouse, const char* index, const char* number, const char* kind,
                         const char* document, int position, double stock, double price) {
      cards::Lot l;
      l.unit = "M";
      l.warehouse = warehouse;
      l.index = index;
      l.number = number;
      l.stock = stock;
      l.purchasePrice = price;
      l.documentKind = kind;
      l.documentNumber = documents::paddedNumber(document);
      l.position = documents::positionNumber(position);
      set.lot(l);
    };
    // Gives the stock, minimum and maximum that report 80 prints beside the lot of AB01.
    set.stockCard({.warehouse = "  1", .index = "AB01", .stock = 6, .minimum = 2, .maximum = 20});
    lot("  1", "AB01", "L1", "PZ", "24/0000001", 1, 6, 5.10);
    lot("  1", "AB01", "L2", "PZ", "24/0000001", 1, 0, 5.00);  // used up
    const auto pw = [&](const char* warehouse, const char* number, const std::string& from,
                        std::vector<documents::DocumentPosition> positions) {
      documents::DocumentHeader h;
      h.key = test::key(warehouse, "PW", "+", number);
      h.date = xbase::Date::fromYmd(2024, 3, 20);
      h.contractor = from;
      // The positions are built with an empty key and take over the key of their header here,
      // before the document is stored.
      for (auto& p : positions) p.key = h.key;
      set.document(documents::DocumentSet::Approved, h, positions);
    };
    const documents::DocumentKey none;
    pw("  2", "24/0000030", codepage::pl852("Wydział Łódź"),
       {test::position(none, "AB01", 3, 2.00), test::position(none, "CD01", 4, 1.50)});
    pw("  1", "24/0000031", codepage::pl852("Wydział Ąbc"), {test::position(none, "AB02", 5, 4.00)});
    lot("  2", "AB01", "L7", "PW", "24/0000030", 1, 3, 2.00);
    // The lot is priced at 2.00 and its position in the document at 1.50, so the printed price
    // shows which of the two the report uses.
    lot("  2", "CD01", "L8", "PW", "24/0000030", 2, 1, 2.00);
    lot("  1", "AB02", "L9", "PW", "24/0000031", 1, 2, 4.00);
  }
};

TEST_F(UndeliveredReport, EveryLotOfAReceiptThatStillHoldsStockIsARow) {
  ReportChoices::current().deliveryKind = "PZ";
  std::vector<std::string> lines = body("80");
  // L2 belongs to the same receipt line but holds no stock, so only L1 gives a row.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("  1 24/0000001 04.03.24 AB01")) << lines[0];
  // The lot still holds 6 of the 10 received; the card adds its stock of 6, the minimum 2 and the
  // maximum 20. The price is the document's 5.00 and not the lot's 5.10.
  EXPECT_EQ(numbers(lines[0], 30), (std::vector<double>{6, 10, 6, 2, 20, 5}));
}

TEST_F(UndeliveredReport, ReceiptsFromProductionPerDocumentWithTheirTotals) {
  ReportChoices::current().deliveryKind = "PW";
  std::vector<std::string> lines = body("80");
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  ASSERT_EQ(lines.size(), 11u);
  // Warehouse 1 comes first although its document was stored last: the report orders the receipts
  // itself.
  EXPECT_TRUE(lines[0].starts_with("  1 24/0000031 20.03.24 Wydział Ąbc")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("AB02")) << lines[1];
  // Stock, price and value of the lot: 2 * 4 = 8. The 5 received do not appear among these
  // numbers.
  EXPECT_EQ(numbers(lines[1], 56), (std::vector<double>{2, 4, 8}));
  EXPECT_TRUE(lines[3].starts_with("Razem:")) << lines[3];
  EXPECT_EQ(numbers(lines[3], 8), (std::vector<double>{2, 8}));
  EXPECT_TRUE(lines[4].starts_with("  2 24/0000030 20.03.24 Wydział Łódź")) << lines[4];
  EXPECT_EQ(numbers(lines[5], 56), (std::vector<double>{3, 2, 6}));
  // Here the lot's price of 2.00 is used, not the 1.50 of the position, so the one piece left is
  // worth 2.
  EXPECT_EQ(numbers(lines[6], 56), (std::vector<double>{1, 2, 2}));
  EXPECT_EQ(numbers(lines[8], 8), (std::vector<double>{4, 8}));
  EXPECT_TRUE(lines[10].starts_with("Razem:")) << lines[10];
  // The closing line adds the totals of the two documents: 2 + 4 pieces and 8 + 8 in value.
  EXPECT_EQ(numbers(lines[10], 8), (std::vector<double>{6, 16}));
}


TEST_F(UndeliveredReport, AUserLimitedToAWarehouseSeesOnlyItsDeliveries) {
  ReportChoices::current().deliveryKind = "PW";
  // The code joins the unit M and the warehouse number 2.
  warehouse::WarehouseAccess::current().codes = {"M2"};
  std::vector<std::string> lines = body("80");
  // The access list is shared by the whole process, so it is emptied right after the run. A
  // failing ASSERT below ends the test at once and would otherwise leave the limit in force for
  // later tests.
  warehouse::WarehouseAccess::current().codes.clear();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(lines[0].starts_with("  2 24/0000030")) << lines[0];
  EXPECT_TRUE(lines[6].starts_with("Razem:")) << lines[6];
  EXPECT_EQ(numbers(lines[6], 8), (std::vector<double>{4, 8}));
}

// The page of report 80 is as wide as its lines, receipts from suppliers
// and from production alike: the rule of "=" under the title spans the
// widest line.
class UndeliveredReportWidth : public UndeliveredReport,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(UndeliveredReportWidth, ThePageIsAsWideAsItsLines) {
  ReportChoices::current().deliveryKind = GetParam();
  // Counts characters and not bytes: in UTF-8 the second and later bytes of a character have the
  // top bits 10 and are skipped. "Ł" is the bytes C5 81 and counts as one.
  const auto width = [](const std::string& line) {
    return std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  std::ptrdiff_t rule = 0, widest = 0;
  for (std::string line : print("80")) {
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty() && line.find_first_not_of('=') == std::string::npos) rule = std::max(rule, width(line));
    widest = std::max(widest, width(line));
  }
  // The rule's own lines also count towards widest, so the two are equal exactly when no printed
  // line is wider than the rule.
  EXPECT_EQ(rule, widest);
}

// Runs the test once for receipts from suppliers and once for those from production, whose lines
// are laid out differently.
INSTANTIATE_TEST_SUITE_P(Kinds, UndeliveredReportWidth, ::testing::Values("PZ", "PW"));

class IssuedDeliveries : public PrintedReport {
 protected:
  // Deliveries and issues are tied together by lot. K1 came with a PZ, K2 with a PZ and a PW, and
  // K9 with no document of this set; the WZ documents then issue from these lots. That gives a
  // case for a known supplier, for production and for a delivery that cannot be found.
  IssuedDeliveries() {
    catalogue::ClassDirectories& classes = catalogue::catalogueState().classDirectories;
    classes.set("06_BA6", classes.directoryOf("04_BA0"));
    catalogue::catalogueState().fullModule = true;
    const auto document = [&](const char* kind, const char* sign, const char* number, const std::string& party,
                              const char* invoice, std::vector<std::tuple<const char*, const char*, double, double>> lines) {
      documents::DocumentHeader h;
      h.key = test::key("  1", kind, sign, number);
      h.date = xbase::Date::fromYmd(2024, 3, 15);
      h.contractor = party;
      h.invoice = invoice;
      std::vector<documents::DocumentPosition> positions;
      // A line names the index, the lot, the quantity and the price, in this order.
      for (const auto& [index, lot, quantity, price] : lines) {
        documents::DocumentPosition p = test::position(h.key, index, quantity, price);
        p.lot = lot;
        positions.push_back(p);
      }
      set.document(documents::DocumentSet::Approved, h, positions);
    };
    document("PZ", "+", "24/0000040", codepage::pl852("Hurtownia Żuraw"), "FZ/7", {{"AB02", "K1", 10, 4}});
    document("PZ", "+", "24/0000041", codepage::pl852("Dostawca Ćma"), "FZ/8", {{"AB01", "K2", 5, 3}});
    document("PW", "+", "24/0000042", codepage::pl852("Wydział Łódź"), "", {{"AB01", "K2", 2, 9}});
    document("WZ", "-", "24/0000043", "Klient", "FV/5", {{"AB02", "K1", 2, 4}, {"AB01", "K2", 1, 3}});
    document("WZ", "-", "24/0000044", "Klient", "FV/6", {{"AB01", "K9", 1, 1}});
    // The two amounts are equal for FZ/7 and differ for FZ/8. In report B1 the row of FZ/7 has a
    // star after the invoice and that of FZ/8 has none.
    set.append(65, SettlementRecord{"FO", "FZ/7", 40, 40});
    set.append(65, SettlementRecord{"FO", "FZ/8", 15, 10});
  }

  // The printed rows (blanks at the ends left out).
  std::vector<std::string> rows(const char* report) {
    std::vector<std::string> lines = body(report);
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    return lines;
  }
};

TEST_F(IssuedDeliveries, IssuesWithTheDeliveriesOfTheirLotsBySupplier) {
  const std::vector<std::string> lines = rows("B1");
  // Four rows, for the WZ of the small set, the two lines of 24/0000043 and the one of 24/0000044,
  // then a separating line and the total.
  ASSERT_EQ(lines.size(), 6u);
  // the issues without a delivery of their lot come first (no supplier)
  EXPECT_NE(lines[0].find("24/0000002"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("24/0000044"), std::string::npos) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("Dostawca Ćma    FZ/8               1 24/0000041")) << lines[2];
  EXPECT_TRUE(lines[3].starts_with("Hurtownia Żuraw FZ/7           *   1 24/0000040")) << lines[3];
  EXPECT_NE(lines[3].find("FV/5           24/0000043 AB02"), std::string::npos) << lines[3];
  EXPECT_TRUE(lines[5].starts_with("Razem:")) << lines[5];
  // receipt values 15 + 40, issue values 20 + 1 + 3 + 8
  EXPECT_EQ(numbers(lines[5], 6), (std::vector<double>{55, 32}));
}

TEST_F(IssuedDeliveries, ALotNotDeliveredInTheSetIsLookedUpInTheArchive) {
  native::createDirectories(set.root() + "/ARCH");
  xbase::context().extension<catalogue::CatalogueState>().classDirectories.set("09_MAG", "\\ARCH\\");
  documents::DocumentHeader h;
  h.key = test::key("  1", "PZ", "+", "23/0000050");
  h.date = xbase::Date::fromYmd(2023, 11, 2);
  h.contractor = codepage::pl852("Archiwalny Dostawca");
  documents::DocumentPosition p = test::position(h.key, "AB01", 7, 1);
  // K9 is the lot issued by 24/0000044 that nothing in the approved set delivered, so this
  // archived receipt is the only place where its supplier can be found.
  p.lot = "K9";
  set.document(documents::DocumentSet::Archive, h, {p});
  set.parameter("MEMARCH", xbase::Value("T"));
  const std::vector<std::string> lines = rows("B2");
  ASSERT_EQ(lines.size(), 6u);
  // Report B2 is ordered by issue, so 24/0000044 comes after the small set's WZ and the two lines
  // of 24/0000043.
  EXPECT_TRUE(lines[3].starts_with("24/0000044")) << lines[3];
  EXPECT_NE(lines[3].find("23/0000050"), std::string::npos) << lines[3];
  EXPECT_TRUE(lines[3].ends_with("Archiwalny Dost")) << lines[3];  // the supplier column holds 15
}

TEST_F(IssuedDeliveries, ByIssueWithoutValuesAndFromProduction) {
  filter("LWARTB", xbase::Value(false));
  filter("LPW", xbase::Value(true));
  const std::vector<std::string> lines = rows("B2");
  // prices shown to all: the value totals close the report after the rows' columns
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(lines[5].starts_with("Razem:")) << lines[5];
  // The issues are worth 20 + 8 + 3 + 1 = 32, and the one PW delivery 2 * 9 = 18.
  EXPECT_EQ(numbers(lines[5], 6), (std::vector<double>{32, 18})) << "the WZ values, then the PW value";
  EXPECT_NE(lines[0].find("24/0000002"), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("24/0000043 FV/5             1 AB02")) << lines[1];
  EXPECT_EQ(lines[1].find("24/0000040"), std::string::npos) << "a PZ is no delivery from production";
  EXPECT_TRUE(lines[2].starts_with("24/0000043 FV/5             1 AB01")) << lines[2];
  // Lot K2 also came with the PZ 24/0000041, but with production chosen the PW 24/0000042 is the
  // delivery shown.
  EXPECT_NE(lines[2].find("24/0000042"), std::string::npos) << lines[2];
  EXPECT_TRUE(lines[2].ends_with("Wydział Łódź")) << lines[2];
}


class SalesByIssuer : public PrintedReport {
 protected:
  // Issues are linked to users through their invoice: the header names the invoice, and the
  // invoice record names the user who issued it. The invoice table has to be created before
  // records are appended to it.
  SalesByIssuer() {
    set.invoiceTable();
    const auto invoiced = [&](const char* number, const char* invoice, int day, std::vector<double> lines) {
      documents::DocumentHeader h;
      h.key = test::key("  1", "WZ", "-", number);
      h.date = xbase::Date::fromYmd(2024, 3, day);
      h.contractor = codepage::pl852("Sklep Źdźbło");
      h.invoice = invoice;
      std::vector<documents::DocumentPosition> positions;
      // The numbers come in threes, quantity, price and selling price, so a caller must pass whole
      // triples. i / 3 + 1 numbers the positions from 1: the triple that starts at i = 3 is
      // position 2.
      for (std::size_t i = 0; i + 2 < lines.size() + 1; i += 3) {
        documents::DocumentPosition p = test::position(h.key, "AB02", lines[i], lines[i + 1], lines[i + 2]);
        p.position = documents::positionNumber(static_cast<int>(i / 3 + 1));
        p.date = h.date;
        positions.push_back(p);
      }
      set.document(documents::DocumentSet::Approved, h, positions);
    };
    invoiced("24/0000020", "FV/1", 7, {2, 5.00, 8.00, 1, 5.00, 9.00});
    invoiced("24/0000021", "FV/2", 8, {3, 4.00, 6.00});
    invoiced("24/0000022", "FV/3", 9, {1, 1.00, 2.00});
    invoiced("24/0000023", "FV/99", 9, {50, 1.00, 2.00});  // not a sales invoice
    set.append(36, InvoiceRecord{"FV/1", " 1"});
    set.append(36, InvoiceRecord{"FV/2", " 0"});
    set.append(36, InvoiceRecord{"FV/3", " 1"});
    // The team has user 0 as its only member, who issued FV/2 and no other invoice.
    set.append(19, TeamRecord{codepage::pl852("PÓŁNOC"), " 0"});
    filter("F_RODZD", xbase::Value("WZ"));
  }
};

TEST_F(SalesByIssuer, OneRowPerIssuingUserAndTheirSum) {
  const std::vector<std::string> lines = body("77");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0].starts_with("Administrator        ")) << lines[0];
  // Here the cost comes before the sales: 3 * 4.00 = 12 and 3 * 6.00 = 18. The profit of 6 is
  // 33.33 % of the sales and 50 % of the cost.
  EXPECT_EQ(numbers(lines[0], 21), (std::vector<double>{12, 18, 6, 33.33, 50}));
  EXPECT_TRUE(lines[1].starts_with("Operator magazynu    ")) << lines[1];
  // Two invoices of one user make one row: the cost is 10 + 5 + 1 = 16 and the sales are 16 + 9 +
  // 2 = 27.
  EXPECT_EQ(numbers(lines[1], 21), (std::vector<double>{16, 27, 11, 40.74, 68.75}));
  EXPECT_TRUE(lines[3].starts_with("Razem")) << lines[3];
  // The per-cents are computed from the sums and not added up: 17 / 45 gives 37.78 and 17 / 28
  // gives 60.71. The issue under FV/99, with a cost of 50, is not in the totals.
  EXPECT_EQ(numbers(lines[3], 21), (std::vector<double>{28, 45, 17, 37.78, 60.71}));
}

TEST_F(SalesByIssuer, ACustomerTeamKeepsTheInvoicesOfItsUsers) {
  filter("TEAMKL", xbase::Value(codepage::pl852("PÓŁNOC")));
  // Printed once and used twice: the filter's description and the column titles stand in the
  // header, which afterRule cuts away, so the full lines are searched first.
  const std::vector<std::string> printed = print("77");
  EXPECT_TRUE(std::any_of(printed.begin(), printed.end(),
                          [](const std::string& line) { return line.find("Zespół:PÓŁNOC;") != std::string::npos; }))
      << "the team in the filter's description";
  EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const std::string& line) {
    return line.starts_with("Wystawił") && line.find("Zysk") != std::string::npos;
  }));
  const std::vector<std::string> lines = afterRule(printed);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("Administrator")) << lines[0];
  // With a single user left, the closing total equals that user's row.
  EXPECT_EQ(numbers(lines[2], 21), (std::vector<double>{12, 18, 6, 33.33, 50}));
}

}  // namespace
}  // namespace gm::reports
