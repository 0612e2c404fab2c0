// The stocktaking reports printed into a print file: the differences by
// position and the settlement by sums, each total the sum of its lines;
// the report of shortages leaving surpluses out; "BRAK RÓŻNIC" when no row
// differs; the count sheet with a page and a numbering per warehouse, a
// blank price column for "Bez ceny", and the title of a stocktaking
// counted per delivery.
#include <algorithm>

#include "library/output/screen_preview.h"
#include "platform/console/keys.h"
#include "platform/native/file_names.h"
#include "platform/xbase/functions.h"
#include "printed_report.h"
#include "stocktaking_fixture.h"
#include "support/current_directory.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/periods/stocktaking/report_end.h"
#include "warehouse/periods/stocktaking/report_start.h"

namespace gm::stocktaking {
namespace {

namespace key = console::key;
using testing::containing;
using xbase::Value;

// Drives the stocktaking reports from queued keys and menu entries and checks the text that comes
// out. A test first builds cards, a selection and counts through the base fixture, then queues its
// answers, and only then calls print(), which opens the tables, declares the variables and runs
// the report to a numbered file or to the preview. Printed lines come back from print(), while
// preview text is looked up afterwards with screenShows(). Answers must be queued before print(),
// because nothing can be entered once the report is running.
class StocktakingReportTest : public StocktakingTest {
 protected:
  explicit StocktakingReportTest(const char* valuation = "S") : StocktakingTest(valuation), report_(set) {
    // The three routine names are answered here for the length of the test: STARTWYDR runs the
    // report start being tested, KONWYDR does nothing, and ENDWYDR goes on to ENDWYDR_K with an
    // empty argument list.
    hooks.add("STARTWYDR", [](xbase::Args&) {
      startStocktakingReport();
      return Value();
    });
    hooks.add("KONWYDR", [](xbase::Args&) { return Value(); });
    hooks.add("ENDWYDR", [](xbase::Args&) { return xbase::functions().call("ENDWYDR_K", xbase::ValueList{}); });
  }
  void keys(std::initializer_list<int> codes) { report_.keys(codes); }
  void entry(int n) { report_.entry(n); }
  // Prints the report chosen by the keys queued before; its lines.
  std::vector<std::string> print(bool perLot = false, bool onScreen = false) {
    // These uses are locals, so the tables stay open for the whole report and are given back when
    // print() returns, on the preview path as well.
    catalogue::TableUse products(cards::kProductsTable, ""), stockCards(cards::kStockCardsTable, "");
    std::optional<catalogue::TableUse> lots;
    // The lots table is opened only under valuation "R", which LotReportTest passes to the
    // constructor.
    if (valuation_ == "R") lots.emplace(cards::kLotsTable, "");
    StocktakingTables tables(false);
    // The variables declared below are privates of this routine, so they end with it and a second
    // print() in the same test starts from fresh ones.
    const xbase::Routine routine("TEST_REPORT");
    xbase::MemvarStore& memvars = set.context().memvars;
    memvars.declarePrivate("NRREM", Value(kNumber));
    memvars.declarePrivate("PARFIFO", Value(perLot));
    memvars.declarePrivate("R_OPISEK", Value("Remanent"));
    memvars.declarePrivate("NT", Value("IW"));
    if (onScreen) {
      // Texts of an earlier preview are dropped first; otherwise screenShows() could be satisfied
      // by what a previous call displayed.
      report_.forgetShown();
      output::previewReport({"Inwentaryzacja", "IW", {}});
      return {};
    }
    // The counter gives each printout of a test its own file, INW1.PRN, then INW2.PRN, so lines of
    // an earlier report cannot turn up in a later result.
    return report_.print("INW" + std::to_string(++printed_) + ".PRN", {"Inwentaryzacja", "IW", {}});
  }
  // Shown by the last preview while it ran.
  bool screenShows(std::string_view utf8) const { return report_.wasShown(utf8); }
  // Three cards of warehouse 1: A1 a surplus, B2 a shortage, C3 counted right.
  void countedCards() {
    for (const char* index : {"A1", "B2", "C3"}) product(index);
    card("  1", "A1", 10, 100, 10);
    card("  1", "B2", 10, 40, 4);
    card("  1", "C3", 5, 15, 3);
    // The selection comes after the cards, since it takes its rows from them, and before the
    // counts, which change those rows. C3 gets no count at all, and the reports treat its row as
    // having no difference.
    select("  1");
    count("  1", "A1", 12, 5);
    count("  1", "B2", 4);
  }

  xbase::FunctionOverrides hooks;
  int printed_ = 0;
  // Declared after the inherited data set, whose root it needs, and before the console, so it is
  // already in place when the console is built.
  testing::CurrentDirectory here{set.root()};
  testing::ReportConsole report_;
};

TEST_F(StocktakingReportTest, TheDifferencesByPositionTotalWhatTheirLinesShow) {
  countedCards();
  keys({key::Enter, key::Enter});
  entry(1);
  entry(1);
  const std::vector<std::string> lines = print();
  ASSERT_EQ(containing(lines, "A1").size(), 1u);
  ASSERT_EQ(containing(lines, "B2").size(), 1u);
  EXPECT_TRUE(containing(lines, "C3").empty()) << "a row counted right is no difference";
  // The search cannot run off the end: the assertion above has established that exactly one line
  // holds A1. An entry continues on the following lines, with the quantity difference on the next
  // one and the values on the one after.
  const auto a1 = std::ranges::find_if(lines, [](const std::string& l) { return l.find("A1") != std::string::npos; });
  // A1: surplus 2 at 5.00; counted value 100 + 10.
  EXPECT_NE((a1 + 1)->find("2.000"), std::string::npos) << *(a1 + 1);
  EXPECT_NE((a1 + 2)->find("110.00"), std::string::npos) << *(a1 + 2);
  EXPECT_NE((a1 + 2)->find("10.00"), std::string::npos) << *(a1 + 2);
  const std::vector<std::string> total = containing(lines, "RAZEM ");
  ASSERT_FALSE(total.empty());
  // The amounts stand on the line below the last RAZEM line, hence the + 1. The assertion on
  // "RAZEM " also guarantees that this wider search has a last element.
  const auto values = std::ranges::find(lines, containing(lines, "RAZEM").back()) + 1;
  // book 140, counted 110 + 16, surplus 10, shortage 24
  for (const char* amount : {"140.00", "126.00", "10.00", "24.00"})
    EXPECT_NE(values->find(amount), std::string::npos) << *values << " lacks " << amount;
}

TEST_F(StocktakingReportTest, TheSettlementBySumsCountsARowWithoutDifferenceAtItsBookValue) {
  countedCards();
  keys({key::Enter, key::Enter});
  entry(2);
  entry(2);
  const std::vector<std::string> lines = print();
  EXPECT_TRUE(containing(lines, "A1").empty()) << "sums print no positions";
  const auto values = std::ranges::find(lines, containing(lines, "RAZEM").back()) + 1;
  // C3 adds its 15 to both sides: book 100 + 40 + 15 = 155 and counted 110 + 16 + 15 = 141. The
  // figures agree with each other, as 155 + 10 - 24 = 141.
  for (const char* amount : {"155.00", "141.00", "10.00", "24.00"})
    EXPECT_NE(values->find(amount), std::string::npos) << *values << " lacks " << amount;
}

TEST_F(StocktakingReportTest, OnScreenThePositionsShowTheirDifferenceAndTheSumsComeFromAnErasedWorkTable) {
  countedCards();
  keys({key::Enter, key::Enter});
  entry(1);
  entry(1);
  print(false, true);
  EXPECT_TRUE(screenShows("N A D W Y Ż K A"));
  EXPECT_TRUE(screenShows("N I E D O B Ó R"));
  // Evaluated anew at each call, so the same check serves both previews and sees the texts of the
  // latest one.
  const auto offersSearchOrGroup = [this] { return screenShows("Szukaj") || screenShows("Grupa"); };
  EXPECT_TRUE(screenShows("Ostatni"));
  EXPECT_FALSE(offersSearchOrGroup());
  keys({key::Enter, key::Enter});
  entry(2);
  entry(2);
  print(false, true);
  EXPECT_TRUE(screenShows("WART.WG KARTOT."));
  EXPECT_TRUE(screenShows("RAZEM"));
  EXPECT_FALSE(offersSearchOrGroup());
  // The sums are gathered in a work table on disk, and its file must be gone once the preview has
  // ended.
  EXPECT_FALSE(native::fileExists(set.root() + "/ROBIW.DBF"));
}

TEST_F(StocktakingReportTest, TheShortagesLeaveSurplusesOutAndNoDifferenceCancels) {
  countedCards();
  keys({key::Enter, key::Enter});
  entry(4);
  entry(1);
  std::vector<std::string> lines = print();
  EXPECT_TRUE(containing(lines, "A1").empty());
  EXPECT_EQ(containing(lines, "B2").size(), 1u);
  EXPECT_TRUE(containing(lines, catalogue::polish("N A D W Y Ż K I")).empty());

  // Both cards are counted again at their book quantity of 10, which removes the surplus of 2 and
  // the shortage of 6. With C3 already even, no row differs any more.
  count("  1", "A1", 10);
  count("  1", "B2", 10);
  keys({key::Enter, key::Enter});
  // One menu entry is enough here, unlike the two queued above, because the report stops with its
  // message when it finds no difference.
  entry(1);
  lines = print();
  EXPECT_EQ(set.dialogs().shown.back(), catalogue::polish("BRAK RÓŻNIC"));
  EXPECT_TRUE(containing(lines, "B2").empty());
}

TEST_F(StocktakingReportTest, TheCountSheetStartsEachWarehouseOnAPageNumberedFromOne) {
  for (const char* index : {"A1", "B2"}) {
    product(index);
    card("  1", index, 10, 40, 4);
    card("  2", index, 3, 12, 4);
  }
  select("  1");
  // The second selection uses the same stocktaking number, so the cards of warehouse 2 join the
  // rows of warehouse 1 in a single stocktaking and a single count sheet.
  SelectionRequest second;
  second.number = kNumber;
  second.cards.warehouse = "  2";
  selectCards(second);
  keys({key::Enter, key::Enter});
  entry(5);
  // The options: no book quantity, the price list opened for "Bez ceny", no
  // extra lines, by warehouse and index, OK.
  keys({key::Enter, key::Space, key::Down, key::Enter, key::Enter, key::Enter, key::Enter, key::Enter});
  const std::vector<std::string> lines = print();
  EXPECT_EQ(containing(lines, "ARKUSZ SPISU Z NATURY").size(), 1u);
  // Matches at the start of the line only, so a quantity or page number further along is not taken
  // for an entry number. Two cards in each of two warehouses give numbers 1 and 2 twice each;
  // continuous numbering would reach 4.
  const auto entriesNumbered = [&lines](const char* number) {
    return std::ranges::count_if(lines, [number](const std::string& l) { return l.starts_with(number); });
  };
  EXPECT_EQ(entriesNumbered("    1 "), 2) << "numbering restarts in each warehouse";
  EXPECT_EQ(entriesNumbered("    2 "), 2);
  EXPECT_EQ(containing(lines, "Mag.  2").size(), 1u);
  EXPECT_EQ(containing(lines, "Str. 2").size(), 1u) << "warehouse 2 starts a page";
  EXPECT_TRUE(containing(lines, "Cena ").empty()) << "no price head for \"Bez ceny\"";
  // The cards are priced at 4, so a printed price would show up as 4.00.
  EXPECT_EQ(containing(lines, "4.00").size(), 0u);
}

TEST_F(StocktakingReportTest, TheCountSheetByLocationPutsEachLocationOnItsPageAndEndsWithTheExtraLines) {
  for (const char* index : {"A1", "B2"}) {
    product(index);
    card("  1", index, 10, 40, 4);
  }
  select("  1");
  {
    // The locations are written straight into the count rows. The enclosing block ends this use of
    // the table before print() opens the stocktaking tables.
    catalogue::TableUse use(kCountRowsTable, "");
    catalogue::TableRecords<CountRow> records(*use);
    for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
      CountRow row = records.read(recno);
      // Record numbers start at 1, and the selection made two rows, so the first goes to R1 and
      // the second to R2: two locations, hence two pages.
      row.location = recno == 1 ? "R1" : "R2";
      // The record is locked before it is written; the locks are released together after the loop.
      ASSERT_TRUE(records.lock(recno));
      records.write(recno, row);
    }
    use->unlockAll();
  }
  keys({key::Enter, key::Enter});
  entry(5);
  keys({key::Enter, key::Enter, key::Space, key::Enter});  // the card's price, the extra lines' box
  report_.type("Spisujacy: ....");                        // the first of them
  keys({key::Enter, key::Enter, key::Enter, key::Enter, key::Enter});
  keys({key::Space, key::Down, key::Enter, key::Enter});  // by location
  keys({key::Space, key::Enter, key::Enter});             // each location on a new page, OK
  const std::vector<std::string> lines = print();
  EXPECT_EQ(containing(lines, "Lokalizacja:R1").size(), 1u);
  EXPECT_EQ(containing(lines, "Lokalizacja:R2").size(), 1u);
  EXPECT_EQ(containing(lines, "Str. 2").size(), 1u) << "the second location starts a page";
  ASSERT_FALSE(lines.empty());
  const auto extra = std::ranges::find_if(lines, [](const std::string& l) { return l.find("Spisujacy") != std::string::npos; });
  ASSERT_NE(extra, lines.end());
  // The typed line is printed with an indent of ten spaces, not at the left edge.
  EXPECT_TRUE(extra->starts_with(std::string(10, ' ') + "Spisujacy"));
}

// The routine depends on both suffixes, not on the register alone: within KA, the reports BO and
// 1BO end with WKONBO, while KA itself ends with KONWYDKA.
TEST(ReportEndTest, EachCardStyleReportEndsWithTheRoutineOfItsFamily) {
  using Runs = ReportEndRoutine::Runs;
  const struct {
    const char* registerSuffix;
    const char* reportSuffix;
    const char* routine;  // none: ""
    ReportEndRoutine::Runs runs;
  } cases[] = {{"KA", "BO", "WKONBO", Runs::Both},          {"KA", "1BO", "WKONBO", Runs::Both},
               {"PC", "PC1", "KONWPC", Runs::AfterOutput},  {"PC", "PC", "KONWPC", Runs::AfterOutput},
               {"KA", "KA", "KONWYDKA", Runs::AfterPrintout}, {"IW", "IW", "", Runs::AfterOutput},
               {"KMP", "KMP", "KONWKMP", Runs::AfterOutput}};
  for (const auto& c : cases) {
    const std::optional<ReportEndRoutine> routine = reportEndRoutine(c.registerSuffix, c.reportSuffix);
    EXPECT_EQ(routine ? routine->name : "", c.routine) << c.registerSuffix << " " << c.reportSuffix;
    // For the IW pair no routine comes back, so there is nothing whose run time could be compared
    // and the value in its table row is not looked at.
    if (routine) {
      EXPECT_EQ(routine->runs, c.runs) << c.reportSuffix;
    }
  }
}

class LotReportTest : public StocktakingReportTest {
 protected:
  LotReportTest() : StocktakingReportTest("R") {}
};

TEST_F(LotReportTest, ACountSheetPerDeliveryListsTheLotRowsUnderItsTitle) {
  product("A1");
  card("  1", "A1", 5, 55, 11);
  // The lots split the card's 5 pieces into 2 at 10 and 3 at 12. These prices differ from the
  // card's 11, so the printed prices show which record an entry was taken from.
  lot("  1", "A1", "R31  1", 2, 10);
  lot("  1", "A1", "R31  2", 3, 12);
  select("  1", true);
  keys({key::Enter, key::Enter});
  entry(5);
  // The options: no book quantity, the card's price, no extra lines, by
  // warehouse and index, OK.
  keys({key::Enter, key::Enter, key::Enter, key::Enter, key::Enter, key::Enter});
  // The delivery choice is made on both sides: the selection above was made per lot, and true here
  // reaches the report as PARFIFO.
  const std::vector<std::string> lines = print(true);
  EXPECT_EQ(containing(lines, " /wg dostaw").size(), 1u);
  EXPECT_EQ(containing(lines, "A1").size(), 2u) << "one entry per lot row";
  EXPECT_EQ(containing(lines, "10.00").size(), 1u);
  EXPECT_EQ(containing(lines, "12.00").size(), 1u);
}

}  // namespace
}  // namespace gm::stocktaking
