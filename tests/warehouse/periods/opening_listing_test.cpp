// The opening-balance listings printed and on screen: the stock cards of a
// warehouse with the warehouse's total, the sums per warehouse with
// "RAZEM", the product cards valued over their stock cards - for a user
// with a warehouse access list only over the listed warehouses - and the
// values left out for a user who may not see them.
#include "platform/native/file_names.h"
#include "platform/native/mem_file_io.h"
#include "platform/table/dbf_file.h"
#include "platform/xbase/functions.h"
#include "printed_report.h"
#include "library/output/screen_preview.h"
#include "stocktaking_fixture.h"
#include "support/current_directory.h"
#include "support/scripted_dialogs.h"
#include "warehouse/module/warehouse_access.h"
#include "warehouse/periods/opening/opening_listing.h"

namespace gm::opening {
namespace {

namespace key = console::key;
using testing::containing;
using xbase::Value;

// Each test queues the keys for the menu and the form first, then calls list, which runs the
// report until it has used them. Printed listings are checked by their lines, previews by the text
// of the screens they presented.
class OpeningListingTest : public documents::ApprovalTest {
 protected:
  OpeningListingTest() : report_(set) {
    set.parameter("MKCMC", Value("2400"));
    // The report reaches the opening listing through named functions: STARTWYDR starts it, and the
    // other two hooks pass on to the functions with the _K suffix.
    hooks.add("STARTWYDR", [](xbase::Args&) {
      startOpeningListing();
      return Value();
    });
    hooks.add("KONWYDR", [](xbase::Args&) { return xbase::functions().call("KONWYDR_K", xbase::ValueList{}); });
    hooks.add("ENDWYDR", [](xbase::Args&) { return xbase::functions().call("ENDWYDR_K", xbase::ValueList{}); });
    // A: 10 in warehouse 1 (50.00) and 2 in warehouse 2 (8.00); B: 4 in warehouse 1 (12.00).
    for (const char* index : {"A", "B"}) product(index);
    // These cards give the figures the tests expect: warehouse 1 holds 10 + 4 = 14 for 50 + 12 =
    // 62, both warehouses 16 for 70, and product A 12 for 58.
    openingCard("  1", "A", 10, 50);
    openingCard("  1", "B", 4, 12);
    openingCard("  2", "A", 2, 8);
  }
  // The price is derived from the value, so 50 for 10 gives 5.00; the quantity must not be zero.
  void openingCard(const char* warehouse, const char* index, double quantity, double value) {
    cards::StockCard c;
    c.warehouse = warehouse;
    c.index = index;
    c.price = value / quantity;
    c.year.openingQuantity = quantity;
    c.year.openingValue = value;
    set.stockCard(c);
  }
  // The listing of the card table ("KC" or "KM") chosen by the keys queued
  // before; its printed lines (none on screen).
  std::vector<std::string> list(const char* cardTable, bool onScreen = false) {
    // Both tables stay open for the whole report, since a product listing also needs the stock
    // cards for its values.
    catalogue::TableUse products(cards::kProductsTable, ""), stockCards(cards::kStockCardsTable, "");
    // Private variables belong to the routine that declares them, so the routine has to exist
    // before the three declarations.
    const xbase::Routine routine("TEST_REPORT");
    xbase::MemvarStore& memvars = set.context().memvars;
    memvars.declarePrivate("NT", Value("KA"));
    memvars.declarePrivate("A_DO", Value("BO"));
    memvars.declarePrivate("AKC", Value(cardTable));
    // The report works on the current work area, so the chosen card table must be selected before
    // printing or previewing.
    set.context().extension<table::WorkAreas>().select(std::string(cardTable) == "KC" ? products->area()
                                                                                       : stockCards->area());
    // The counter gives each printout of a test its own file, BO1.PRN, then BO2.PRN.
    if (!onScreen) return report_.print("BO" + std::to_string(++printed_) + ".PRN", {"Bilans", "BO", {}});
    // Screens pile up in the console's text until forgotten; without this an earlier preview could
    // satisfy screenShows.
    report_.forgetShown();
    output::previewReport({"Bilans", "BO", {}});
    return {};
  }
  // The form: warehouse (stock cards only), index bounds, and on screen the summary.
  void conditions(std::initializer_list<const char*> typed) {
    // An empty text queues Enter alone, which leaves the field as the form proposes it.
    for (const char* text : typed) {
      report_.type(text);
      report_.keys({key::Enter});
    }
  }
  // Gives the first line with that start, or an empty string when there is none, so that the
  // caller's search for an amount fails instead of reading past the end.
  static std::string lineOf(const std::vector<std::string>& lines, std::string_view start) {
    const auto found = std::ranges::find_if(lines, [start](const std::string& l) { return l.starts_with(start); });
    return found == lines.end() ? std::string() : *found;
  }
  // Shown by the last preview while it ran.
  bool screenShows(std::string_view utf8) const { return report_.wasShown(utf8); }

  xbase::FunctionOverrides hooks;
  int printed_ = 0;
  // Files named without a path, such as wygm.mem, are then found in the data set's own directory.
  testing::CurrentDirectory here{set.root()};
  testing::ReportConsole report_;
};

TEST_F(OpeningListingTest, TheStockCardsOfAWarehouseCloseWithItsTotal) {
  report_.entry(1);
  conditions({"1", "", ""});
  const std::vector<std::string> lines = list("KM");
  // Must be an ASSERT, because the next line takes element 0. The amounts stand on the line after
  // this heading, hence the + 1.
  ASSERT_EQ(containing(lines, "RAZEM MAGAZYN   1").size(), 1u);
  const auto total = std::ranges::find(lines, containing(lines, "RAZEM MAGAZYN   1")[0]) + 1;
  for (const char* amount : {"14.000", "62.00"}) EXPECT_NE(total->find(amount), std::string::npos) << *total;
  EXPECT_TRUE(containing(lines, "8.00").empty()) << "warehouse 2 is left out";
  const std::string a = lineOf(lines, "A ");
  // 50.00 / 10 = 5.00. The value "50.00" does not contain "5.00", so a match can't come from the
  // value column.
  EXPECT_NE(a.find("5.00"), std::string::npos) << "the card price while the balance is open: " << a;
}

TEST_F(OpeningListingTest, TheSumsPerWarehouseEndWithTheirTotal) {
  report_.entry(2);
  conditions({"", "", ""});
  const std::vector<std::string> lines = list("KM");
  const struct {
    // The last row is the sum of the other two: 14 + 2 = 16 and 62 + 8 = 70.
    const char* start;
    std::vector<const char*> amounts;
  } rows[] = {{"  1", {"14.000", "62.00"}}, {"  2", {"2.000", "8.00"}}, {"RAZEM", {"16.000", "70.00"}}};
  for (const auto& row : rows) {
    const std::string found = lineOf(lines, row.start);
    for (const char* amount : row.amounts) EXPECT_NE(found.find(amount), std::string::npos) << row.start << ": " << found;
  }
}

TEST_F(OpeningListingTest, TheSumsOnScreenComeFromAWorkTableErasedAfterwards) {
  report_.entry(2);
  conditions({"", "", ""});
  list("KM", true);
  EXPECT_TRUE(screenShows("RAZEM"));
  EXPECT_TRUE(screenShows("Zestawienie sum dla magazynów"));
  EXPECT_TRUE(screenShows("Ostatni"));
  EXPECT_FALSE(screenShows("Szukaj")) << "the sums offer no search";
  EXPECT_FALSE(screenShows("Grupa")) << "nor a group";
  // The preview has returned by now, so its work table must be gone from the data set.
  EXPECT_FALSE(native::fileExists(set.root() + "/ROBB1.DBF"));
}

TEST_F(OpeningListingTest, ASumsTableLeftBehindIsMatchedAgainstTheTypedValues) {
  testing::ScriptedDialogs dialogs;
  set.context().setDialogPort(&dialogs);
  // Reads the conditions kept from the previous run; a missing file or variable gives an empty
  // string.
  const auto remembered = [] {
    for (const xbase::MemVariable& variable : native::readMemFile("wygm.mem").value_or(std::vector<xbase::MemVariable>{}))
      if (variable.name == "Z_FILB1") return variable.value.str();
    return std::string();
  };
  // The order of the runs matters, as each leaves its conditions for the next. The first finds
  // none remembered, the second repeats warehouse 1 and so brings up one dialog, and the third
  // types warehouse 2, which no longer matches.
  const struct {
    const char* warehouse;
    bool asked;
  } runs[] = {{"1", false}, {"1", true}, {"2", false}};
  for (const auto& run : runs) {
    // left by a run that did not end
    table::DbfFile::create(set.root() + "/ROBB1.DBF", table::normalizedFields({{"MAGAZYN", 'C', 3, 0}}));
    dialogs.shown.clear();
    report_.entry(2);
    conditions({run.warehouse, "", ""});
    list("KM", true);
    EXPECT_EQ(dialogs.shown.size(), run.asked ? 1u : 0u) << run.warehouse;
    // The warehouse is remembered padded to three characters, "  1" for a typed "1".
    EXPECT_NE(remembered().find(std::string("  ") + run.warehouse), std::string::npos) << remembered();
    EXPECT_TRUE(screenShows("RAZEM"));
  }
  ASSERT_EQ(dialogs.shown.size(), 0u);
}

TEST_F(OpeningListingTest, TheProductCardsOnScreenOfferASearchOnlyInIndexOrder) {
  // Menu item 1 lists by index and item 2 by name; only the first may show the search.
  const struct {
    int item;
    bool search;
  } cases[] = {{1, true}, {2, false}};
  for (const auto& c : cases) {
    report_.entry(c.item);
    conditions({"", "", "N"});
    list("KC", true);
    EXPECT_TRUE(screenShows(c.search ? "WG INDEKSU" : "WG NAZWY")) << c.item;
    EXPECT_TRUE(screenShows("Ostatni")) << c.item;
    EXPECT_EQ(screenShows("Szukaj"), c.search) << c.item;
    EXPECT_FALSE(screenShows("Grupa")) << c.item;
  }
}

TEST_F(OpeningListingTest, AProductIsValuedOverTheStockCardsTheUserMaySee) {
  // With level 1 and no list, A counts in both warehouses, 50 + 8 = 58.00. With level 3 and the
  // list "M1", only the 50.00 of warehouse 1 remains.
  const struct {
    const char* levels;
    std::vector<std::string> access;
    const char* value;
  } cases[] = {{"1", {}, "58.00"}, {"3", {"M1"}, "50.00"}};
  for (const auto& c : cases) {
    session::UserSession::current().user.levels = std::string(25, c.levels[0]);
    warehouse::WarehouseAccess::current().codes = c.access;
    report_.entry(1);
    conditions({"A", "A"});
    const std::vector<std::string> lines = list("KC");
    const std::string a = lineOf(lines, "A ");
    EXPECT_NE(a.find(c.value), std::string::npos) << a;
  }
}

TEST_F(OpeningListingTest, TheStockCardsCountInASecondUnitAsWholeUnitsAndTheRest) {
  set.parameter("MKC_JM", Value("T"));
  {
    // The inner block closes the table before list opens it again.
    catalogue::TableUse products(cards::kProductsTable, "");
    for (std::uint32_t recno = 1; recno <= products->recordCount(); ++recno) {
      products->goTo(recno);
      // Each record is locked before its fields are set, then flushed and unlocked before moving
      // on.
      ASSERT_TRUE(products->lockRecord(recno));
      products->setField(products->layout().find("JEDNMIARY2"), Value("opak"));
      // The first record, A, gets 3 to the second unit; B gets the factor 0, the case with no
      // conversion.
      products->setField(products->layout().find("PRZEL_JM2"), Value(recno == 1 ? 3.0 : 0.0));
      products->flush();
      products->unlockRecord(recno);
    }
  }
  report_.entry(1);
  conditions({"1", "", ""});
  report_.entry(2);  // the second unit
  EXPECT_EQ(containing(list("KM"), "wg drugiej jednostki miary").size(), 1u);
  report_.entry(1);
  conditions({"1", "", ""});
  // Enter without Down takes whatever entry the menu starts on, so the second-unit heading appears
  // again only if the earlier choice was kept.
  report_.keys({key::Enter});  // the unit menu starts on the unit chosen last
  const std::vector<std::string> lines = list("KM");
  EXPECT_EQ(containing(lines, "wg drugiej jednostki miary").size(), 1u);
  // A: 10 in warehouse 1 = 3 of 3 and 1; B: 4 with no factor = 0 and 4.
  const auto second = [&lines](std::string_view start) {
    const auto found = std::ranges::find_if(lines, [start](const std::string& l) { return l.starts_with(start); });
    // The second-unit amounts stand on the line below the card's own; the check for the end covers
    // a card that is missing or on the last line.
    return found == lines.end() || found + 1 == lines.end() ? std::string() : *(found + 1);
  };
  for (const auto& [index, amounts] : {std::pair{"A ", std::vector<const char*>{"3.000", "opak", "1.000", "50.00"}},
                                       std::pair{"B ", std::vector<const char*>{"0.000", "4.000", "12.00"}}}) {
    const std::string line = second(index);
    for (const char* amount : amounts) EXPECT_NE(line.find(amount), std::string::npos) << index << ": " << line;
  }
}

// 25 by 12 gives 2 whole units and 1 over; a factor of 0 gives no whole units and leaves the full
// quantity as the rest. The chosen numbers are exact in binary, so the pairs can be compared with
// ==.
TEST(OpeningUnitsTest, AQuantityIsWholeAlternateUnitsAndARest) {
  const struct {
    double quantity, factor, whole, rest;
  } cases[] = {{25, 12, 2, 1}, {25, 0, 0, 25}, {24, 12, 2, 0}, {1.5, 0.5, 3, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(inAlternateUnits(c.quantity, c.factor), std::pair(c.whole, c.rest)) << c.quantity << " / " << c.factor;
}

TEST_F(OpeningListingTest, ValuesAreLeftOutForAUserWhoMayNotSeeThem) {
  // Level 3 alone still saw 50.00 in the product listing above; here MEMBEZCEN is switched on as
  // well.
  set.parameter("MEMBEZCEN", Value(true));
  session::UserSession::current().user.levels = std::string(25, '3');
  report_.entry(2);
  conditions({"", "", ""});
  const std::vector<std::string> lines = list("KM");
  // The quantity must still be printed, which proves that the listing ran and only the value was
  // dropped.
  EXPECT_FALSE(containing(lines, "14.000").empty());
  EXPECT_TRUE(containing(lines, "62.00").empty());
}

}  // namespace
}  // namespace gm::opening
