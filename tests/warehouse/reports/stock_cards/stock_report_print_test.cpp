// The stock-card reports run over real card tables and printed into a print
// file: the lines, the warehouse totals and the grand totals checked against
// the cards.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/catalogue/open_api.h"
#include "library/output/print_target.h"
#include "library/output/printer_list.h"
#include "library/output/report_driver.h"
#include "library/screen/colour_roles.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/xbase/functions.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "support/print_file_lines.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/reports/stock_cards/stock_report_run.h"

namespace gm::reports::stock_cards {
namespace {

using xbase::Value;

class StockReportPrint : public ::testing::Test {
 protected:
  StockReportPrint() {
    hooks.add("KONWYDR", [](xbase::Args&) { return xbase::functions().call("KONWYDKA", xbase::ValueList{}); });
    hooks.add("ENDWYDR", [](xbase::Args&) { return Value(); });
    screen::buildColourRoles(screen::kDefaultColourSlots);
    session::UserSession::current().moduleNumber = 5;
    output::PrinterList::current().loaded = true;
    product("A1", codepage::pl852("Śruba"), "szt", "23");
    product("B2", "Nakretka", "kg", "");
    set.rateCode("V23", 23);
    set.parameter("MEMIL1", Value("9999999.999")).parameter("MEMWAR1", Value("99999999.99"));
    set.parameter("MEMGR1", Value("9999999.99"));
    card("  1", "A1", 10, 2.5, 0, 0);
    card("  1", "B2", 0, 4, 0, 0);
    card("  2", "A1", 4, 2.5, 6, 1);
    card("  2", "B2", 3, 4, 0, 5);
  }

  void product(const char* index, const std::string& name, const char* unit, const char* vatCode) {
    cards::ProductCard p;
    p.index = index;
    p.name = name;
    p.goods = "T";
    p.unitOfMeasure = unit;
    p.vatCode = vatCode;
    set.product(p);
  }

  void card(const char* warehouse, const char* index, double stock, double price, double minimum, double reserved) {
    cards::StockCard c;
    c.warehouse = warehouse;
    c.index = index;
    c.stock = stock;
    c.price = price;
    c.value = stock * price;
    c.minimum = minimum;
    c.reserved.invoices = reserved;
    set.stockCard(c);
  }

  // The report chosen with these session values, printed; its lines.
  std::vector<std::string> print(const char* table, const char* report, const char* variant) {
    EXPECT_TRUE(catalogue::openTable(cards::kStockCardsTable, ""));
    EXPECT_TRUE(catalogue::openTable(cards::kProductsTable, ""));
    set.parameter("AKC", Value(table)).parameter("WZEST", Value(report)).parameter("WWERS", Value(variant));
    const xbase::FunctionOverride startHook("STARTWYDR", [](xbase::Args&) {
      if (!runStockReport(StockReportOptions::fromSession())) xbase::context().memvars.assign("TWYB", Value("R"));
      return Value();
    });
    EXPECT_TRUE(output::directOutputToFile("RAPORT.PRN", false));
    output::printReport({"Raport", "KA", {}});
    EXPECT_TRUE(output::endOutputToFile());
    return testing::printFileLines(set.root() + "/RAPORT.PRN");
  }

  static std::vector<std::string> containing(const std::vector<std::string>& lines, std::string_view text) {
    std::vector<std::string> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.find(text) != std::string::npos; });
    return found;
  }

  // The screen's rows as UTF-8 text, recorded by F12 while a menu, form or
  // preview reads keys.
  void recordScreens() {
    console.keyboard().bind(console::key::f(12), [this](int) {
      std::string text;
      for (int r = 0; r < console::Screen::kRows; ++r) text += console.screen().rowUtf8(r) + "\n";
      screens.push_back(text);
    });
  }
  void keys(std::initializer_list<int> codes) {
    for (int c : codes) static_cast<console::HeadlessBackend&>(console.backend()).push(c);
  }

  testing::DataSetBuilder set;
  std::vector<std::string> screens;
  xbase::FunctionOverrides hooks;
  testing::CurrentDirectory here{set.root()};
  console::Console console{std::make_unique<console::HeadlessBackend>()};
  console::ConsoleScope consoleScope{console};
};

TEST_F(StockReportPrint, StockPerIndexTotalsEachWarehouseAndTheWhole) {
  const std::vector<std::string> lines = print("KM", "1", "3");
  // the zero stock of B2 in warehouse 1 is left out
  ASSERT_EQ(containing(lines, "B2").size(), 1u);
  const std::vector<std::string> first = containing(lines, "Razem magazyn   1:");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0].find("25.00"), std::string::npos) << first[0];
  const std::vector<std::string> second = containing(lines, "Razem magazyn   2:");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0].find("22.00"), std::string::npos) << second[0];
  const std::vector<std::string> total = containing(lines, "OGÓŁEM:");
  ASSERT_EQ(total.size(), 1u);
  EXPECT_NE(total[0].find("47.00"), std::string::npos) << total[0];
  EXPECT_NE(total[0].find("17.000"), std::string::npos) << total[0];
  EXPECT_EQ(containing(lines, "Str. 2").size(), 1u) << "a page per warehouse";
  EXPECT_NE(containing(lines, "A1")[0].find("23,0"), std::string::npos) << "the VAT rate";
}

TEST_F(StockReportPrint, ReservationsOnTheProductFileSumItsWarehouseCards) {
  const std::vector<std::string> lines = print("KC", "8", "1");
  const std::vector<std::string> b2 = containing(lines, "B2");
  ASSERT_EQ(b2.size(), 1u);
  // reserved 5 of a stock of 3: nothing free, 2 missing
  EXPECT_NE(b2[0].find("5.000"), std::string::npos) << b2[0];
  EXPECT_NE(b2[0].find("2.000"), std::string::npos) << b2[0];
  EXPECT_EQ(containing(lines, "Stan akt.#0").size(), 1u);
}

TEST_F(StockReportPrint, MinimumOnlyListsCardsBelowIt) {
  set.parameter("A_LIMIT", Value(0));
  const std::vector<std::string> lines = print("KM", "3", "5");
  ASSERT_EQ(containing(lines, "A1").size(), 1u);
  EXPECT_TRUE(containing(lines, "B2").empty());
  EXPECT_EQ(containing(lines, "Razem magazyn   2:").size(), 1u);
}

TEST_F(StockReportPrint, FromTheMenuToTheScreenAndNothingLeftBehind) {
  namespace key = console::key;
  recordScreens();
  set.parameter("MEMKM", Value("T")).parameter("MEMWYDR", Value("T")).parameter("WYBOR", Value("W"));
  // the screen; report 1, its third variant; warehouse 2 in the form; the
  // preview
  keys({key::Enter, key::f(12), key::Enter, key::Down, key::Down, key::f(12), key::Enter, key::f(12)});
  static_cast<console::HeadlessBackend&>(console.backend()).pushText("  2");
  keys({key::PgDn, key::f(12), key::Esc});
  xbase::functions().call("WYDKART", xbase::ValueList{Value("KM")});
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_NE(screens[0].find("1 Stan na kartotekach"), std::string::npos) << screens[0];
  EXPECT_EQ(screens[0].find("F Deprecjacja magazynu"), std::string::npos) << "not on the screen";
  EXPECT_NE(screens[1].find("3 Stany dla poszczególnych indeksów w magazynach-il./wart."), std::string::npos)
      << screens[1];
  EXPECT_NE(screens[2].find("Mag.       od"), std::string::npos) << screens[2];
  EXPECT_NE(screens[3].find("Stany dla indeksów"), std::string::npos) << screens[3];
  EXPECT_NE(screens[3].find("Nakretka"), std::string::npos) << screens[3];
  EXPECT_EQ(screens[3].find("10.000"), std::string::npos) << "warehouse 1 is not chosen";
  EXPECT_TRUE(xbase::context().memvars.find("WZEST") == nullptr) << "the report's values are released";
  EXPECT_TRUE(testing::readFile(set.root() + "/FEROB13_0.DBF").empty()) << "the work table is erased";
}

TEST_F(StockReportPrint, EscInTheReportMenuCancels) {
  recordScreens();
  set.parameter("WYBOR", Value("W"));
  keys({console::key::Enter, console::key::Esc, console::key::f(12), console::key::Esc});
  xbase::functions().call("WYDKART", xbase::ValueList{Value("KC")});
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().find("Stany dla indeksów"), std::string::npos);
}

}  // namespace
}  // namespace gm::reports::stock_cards
