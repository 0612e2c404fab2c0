/*
 * Checks the widths, roundings and pictures that computeDisplayWidths derives from the fields of
 * an open pattern table and leaves in session variables. Each case builds GMWZOR.DBF in the
 * temporary directory, opens it in the current work area and reads the results back by name. The
 * module parameters are declared before any case runs, because pictures among them can replace the
 * lengths of the fields.
 */
#include "warehouse/module/display_widths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/codepage/unicode.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "warehouse/module/module_fixture.h"
#include "warehouse/module/module_parameters.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

table::FieldList patternFields() {
  return {{"SWW", 'C', 20, 0},      {"ILOSC", 'N', 13, 3},    {"CENAAKT", 'N', 12, 2}, {"WARTAKT", 'N', 15, 2},
          {"KONTOMAT", 'C', 10, 0}, {"MAGAZYN", 'C', 3, 0},   {"JEDNMIARY", 'C', 3, 0}, {"KONTOPRZEC", 'C', 12, 0},
          {"OPIS", 'C', 40, 0},     {"NRZLEC", 'C', 14, 0},   {"DODAT", 'C', 25, 0},    {"NRZAM", 'C', 16, 0},
          {"NRFAKTURY", 'C', 20, 0}, {"RODZT", 'C', 2, 0},    {"SIGP", 'C', 17, 0},     {"UWAGI", 'C', 60, 0},
          {"UWAGIP", 'C', 80, 0}};
}

class DisplayWidths : public ::testing::Test, public ModuleSession {
 protected:
  // number() and variable() dereference the lookup unchecked, so the parameters must exist before
  // a case assigns or reads them.
  DisplayWidths() { declareModuleParameters(); }

  // Computes the widths from a pattern table with the fields, without the
  // ones named.
  bool compute(std::initializer_list<std::string_view> without = {}) {
    table::FieldList fields = patternFields();
    std::erase_if(fields, [&](const table::FieldDef& f) {
      return std::find(without.begin(), without.end(), f.name) != without.end();
    });
    const std::string path = directory.file("GMWZOR.DBF");
    table::WorkAreas::createTable(path, fields);
    auto& areas = context.extension<table::WorkAreas>();
    table::OpenOptions options;
    options.path = path;
    // A fatal ASSERT_TRUE cannot stand here, because it needs a function returning void.
    EXPECT_TRUE(areas.use(options));
    return computeDisplayWidths(areas.requireCurrent());
  }
  double number(std::string_view name) { return variable(name).num(); }
};

TEST_F(DisplayWidths, WidthsAndRoundingsOfACompletePatternTable) {
  ASSERT_TRUE(compute());
  struct Case {
    const char* name;
    double expected;
  };
  // DL_KM is the 10 of KONTOMAT and DL_O the 40 of OPIS, but DL_C and DL_W are 13 although CENAAKT
  // is 12 wide and WARTAKT 15.
  const Case cases[] = {{"DL_S", 20},   {"DL_SB", 20}, {"A_ROU1", 3},  {"DL_I", 13},  {"DL_I1", 13},  {"A_ROU2", 2},
                        {"DL_C", 13},   {"A_ROU", 2},  {"CMAX", 15},   {"DZMAX", 2},  {"DL_W", 13},   {"DL_KM", 10},
                        {"DL_MG", 3},   {"DL_JM", 3},  {"DL_KP", 12},  {"DL_O", 40},  {"DL_ZL", 14},  {"DL_D", 25},
                        {"DL_ZM", 16},  {"DL_F", 20},  {"DL_FAK", 20}, {"DL_RT", 2},  {"DL_SIGP", 17}, {"DL_U", 60},
                        {"DL_UP", 80}};
  for (const Case& c : cases) EXPECT_EQ(number(c.name), c.expected) << c.name;
  // Fifteen nines match CMAX, and the two after the point match DZMAX.
  EXPECT_EQ(variable("PMAX").str(), std::string(15, '9') + ".99");
  EXPECT_EQ(variable("MC").str(), "9100");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DisplayWidths, PicturesDecideTheFormattedLengths) {
  // The function prefix does not count: "999-999" gives 7 and "9,999.999" gives 9, in place of the
  // field lengths 20 and 13.
  variable("MKCPICIND") = Value("@R 999-999");
  variable("MEMIL") = Value("@E 9,999.999");
  variable("MKCPICJM") = Value("XXXXX");
  context.memvars.declarePublic("T_MAGAZYN", Value(""));
  ASSERT_TRUE(compute());
  EXPECT_EQ(number("DL_S"), 7);
  EXPECT_EQ(number("DL_I"), 9);
  EXPECT_EQ(number("DL_JM"), 5);
  // The empty text grows to three blanks, the width of MAGAZYN.
  EXPECT_EQ(variable("T_MAGAZYN").str(), "   ");
}

TEST_F(DisplayWidths, OptionalFieldsFallBack) {
  // Without SIGP the width is 15 instead of 17, and without UWAGIP it is 0; the call still
  // succeeds.
  ASSERT_TRUE(compute({"SIGP", "UWAGIP"}));
  EXPECT_EQ(number("DL_SIGP"), 15);
  EXPECT_EQ(number("DL_UP"), 0);
}

TEST_F(DisplayWidths, MissingRequiredFieldStopsWithItsName) {
  struct Case {
    std::string_view field;
    std::string reported;
  };
  // RODZT is reported by a descriptive text, the other two by their field names.
  const Case cases[] = {{"RODZT", "RODZAJ TOWARU"}, {"ILOSC", "ILOSC"}, {"JEDNMIARY", "JEDNMIARY"}};
  for (const Case& c : cases) {
    dialogs.shown.clear();
    // Every round creates the table under the same path, so the one left open by the round before
    // has to be closed first.
    context.extension<table::WorkAreas>().closeAll();
    EXPECT_FALSE(compute({c.field})) << c.field;
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.field;
    EXPECT_EQ(dialogs.shown[0], codepage::pl852("Zła instalacja systemu-pole:") + c.reported);
  }
}

}  // namespace
}  // namespace gm::warehouse
