/*
 * Opens and closes catalogue tables by number or code, partly through the registered function
 * names and partly through openTable and openTables. Each table lands in a work area, and the
 * tests then look at the areas, the files on disk, the dialogs shown or the SELDICT lookups that
 * link table numbers with areas. Named calls work only after the program functions are registered,
 * which the fixture does first. The date test at the end needs no tables and measures against a
 * fixed day.
 */
#include "library/catalogue/open_api.h"

#include <filesystem>

#include "app/program_functions.h"
#include "catalogue_fixture.h"
#include "library/catalogue/free_areas.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using testing::CatalogueTest;
using xbase::Value;

class OpenApiTest : public CatalogueTest {
 protected:
  OpenApiTest() {
    app::registerProgramFunctions();
    context_.memvars.declarePublic("DIRINST", Value("\\DATA\\"));
    // This is the directory that the test of the explicit path has to override.
    catalogueState().classDirectories.set("05_WAL", "\\DATA\\");
  }
  Value call(const char* name, xbase::ValueList args = {}) { return xbase::functions().call(name, args); }
};

TEST_F(OpenApiTest, ArvoOpenCreatesASystemTableInItsArea) {
  EXPECT_TRUE(call("ARVOOPEN", {Value(2), Value(), Value("AP")}).logical());
  // The first argument of the call is not the area: 2 was passed, and the table is found in area
  // 1.
  table::Table* help = areas().table(1);
  ASSERT_TRUE(help);
  EXPECT_EQ(help->alias(), "ARVOHELP");
  EXPECT_EQ(help->orderCount(), 4);
  EXPECT_TRUE(std::filesystem::exists(dataFile("ARVOHELP.DBT")));
}

TEST_F(OpenApiTest, AnExplicitPathWinsOverTheClassDirectory) {
  std::filesystem::create_directory(root_.file("ELSEWHERE"));
  EXPECT_TRUE(call("ARVOOPEN", {Value(15), Value(), Value("AP"), Value(), Value("\\ELSEWHERE\\")}).logical());
  EXPECT_TRUE(std::filesystem::exists(root_.file("ELSEWHERE/WALUTY.DBF")));
  // Checking the class directory too shows that the table was not created in both places.
  EXPECT_FALSE(std::filesystem::exists(dataFile("WALUTY.DBF")));
}

TEST_F(OpenApiTest, GroupedOpenAsksToRetryAndStopsOnNo) {
  ASSERT_TRUE(openTable(15, "AP"));
  // The answers cover two rounds of an error message and a question, which makes the 4 dialogs
  // counted below. The 1 in second place asks for another round and the final 2 ends it.
  dialogs_.answers = {1, 1, 1, 2};  // error, retry, error, give up
  EXPECT_FALSE(openTables({15, 16}, ""));
  EXPECT_EQ(dialogs_.shown.back(), polish("Niepoprawne otwarcie zbiorów danych!;;Ponowić próbę?"));
  EXPECT_EQ(dialogs_.shown.size(), 4u);
  EXPECT_TRUE(openTables({15, 16, 450}, "AP"));
  EXPECT_TRUE(areas().table(16));
}

TEST_F(OpenApiTest, CloseAnyKeepsHelpUsersAndLockRegistry) {
  for (int number : {1, 3, 500, 15, 16}) ASSERT_TRUE(openTable(number, "AP")) << number;
  // This entry is put in by hand for a table that was never opened, so its absence afterwards
  // shows that the whole lookup was cleared, not just the closed tables.
  call("SELDICTPUT", {Value(77), Value(9), Value("X.DBF")});
  call("DBCLOSEANY");
  for (int area : {1, 3, 500}) EXPECT_TRUE(areas().table(area)) << area;
  for (int area : {15, 16}) EXPECT_FALSE(areas().table(area)) << area;
  EXPECT_TRUE(call("SELDICTSCAN", {Value(77)}).isNil());
}

TEST_F(OpenApiTest, FreeAreaModePlacesTablesInFreeAreasAndClosesThemByNumber) {
  // The mode lasts as long as this object, so it must be in place before the first table is
  // opened.
  FreeAreaModeScope freeAreas;
  ASSERT_TRUE(openTable(15, "AP"));
  ASSERT_TRUE(openTable(16, "AP"));
  // Without the mode table 15 would sit in area 15. Here the tables take areas 5 and 6, and the
  // next free one is 7.
  EXPECT_EQ(call("SELDICTSCAN", {Value(15)}).num(), 5);
  EXPECT_EQ(call("SELDICTSCAN", {Value(16)}).num(), 6);
  EXPECT_EQ(call("SELDICTSTATSCAN", {Value(6)}).num(), 16);
  EXPECT_EQ(call("SELDICTTBLSCAN", {Value(6)}).str(), "KURSY.DBF");
  EXPECT_EQ(call("ARVODBF", {Value(6)}).str(), "KURSY.DBF");
  EXPECT_EQ(call("FIRSTWORKAREA").num(), 7);
  call("ARVOCLOSE", {Value(15)});
  EXPECT_FALSE(areas().table(5));
  EXPECT_TRUE(call("SELDICTSCAN", {Value(15)}).isNil());
  // A table can also be closed by a text code, in lower case too; this one belongs to table 16 in
  // area 6.
  call("ARVOCLOSE", {Value("wkr")});
  EXPECT_FALSE(areas().table(6));
}

TEST_F(OpenApiTest, GetOpenModeReturnsThePreviousMode) {
  EXPECT_FALSE(call("GETOPENMODE", {Value(true)}).logical());
  // Without an argument the mode is only read, so the next call still finds it on and then turns
  // it off.
  EXPECT_TRUE(call("GETOPENMODE").logical());
  EXPECT_TRUE(call("GETOPENMODE", {Value(false)}).logical());
}

TEST(DateInText, FindsADateWithinTheAllowedRange) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  // A fixed day keeps the cases independent of the clock. From 1 June, the 14th is 13 days ahead
  // and accepted, while the 16th is 15 days ahead and refused.
  const xbase::Date today = xbase::Date::fromYmd(2024, 6, 1);
  const Value fallback("none");
  struct Case {
    const char* text;
    const char* expected;  // DTOS, or nullptr for the fallback
  };
  for (const Case& c : {Case{"FV 24.05.30 nr 7", "20240530"}, Case{"4.05.30 abcd", nullptr},
                        Case{"X 24.06.14ab", "20240614"}, Case{"X 24.06.16ab", nullptr},
                        Case{"X 84.12.31ab", nullptr}, Case{"bez daty", nullptr}}) {
    Value found = dateInText(c.text, fallback, today);
    if (c.expected) {
      ASSERT_TRUE(found.isDate()) << c.text;
      EXPECT_EQ(xbase::toDtos(found.date()), c.expected) << c.text;
    } else {
      // The fallback is a text, so a text result means that no acceptable date was found.
      EXPECT_TRUE(found.isText()) << c.text;
    }
  }
}

}  // namespace
}  // namespace gm::catalogue
