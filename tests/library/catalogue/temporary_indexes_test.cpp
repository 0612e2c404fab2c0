/*
 * Calls the temporary-index functions by name through the xBase function table and checks what
 * they do to the current work area. Every test starts with area 71 selected, holding three records
 * and one open index, KC1.NTX. The functions take no area argument, so that selection must stand
 * when they are called.
 */
#include "library/catalogue/temporary_indexes.h"

#include <filesystem>

#include "app/program_functions.h"
#include "catalogue_fixture.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using testing::CatalogueTest;
using xbase::Value;

class TemporaryIndexTest : public CatalogueTest {
 protected:
  TemporaryIndexTest() {
    app::registerProgramFunctions();
    table::WorkAreas::createTable(dataFile("KC.DBF"), {{"SWW", 'C', 6, 0}, {"STAN", 'N', 10, 2}});
    areas().select(71);
    EXPECT_TRUE(areas().use({dataFile("KC.DBF"), "KC", true, false}));
    table::Table& t = areas().requireCurrent();
    for (auto [sww, stan] : {std::pair{"B", 3.0}, std::pair{"A", 1.0}, std::pair{"C", 2.0}}) {
      t.appendBlank();
      t.setField(0, Value(sww));
      t.setField(1, Value(stan));
    }
    t.createOrder(table::OrderSpec(dataFile("KC1.NTX"), "FIELD->SWW"));
  }
  table::Table& current() { return areas().requireCurrent(); }
  Value call(const char* name, xbase::ValueList args = {}) { return xbase::functions().call(name, args); }
};

TEST_F(TemporaryIndexTest, AddedIndexControlsAndDroppingOneKeepsTheOthers) {
  // The condition keeps the STAN values 3 and 2, so the new index, now in control, starts at 2,
  // which is record C.
  ASSERT_TRUE(call("ADDINDEX", {Value("\\DATA\\TMP1"), Value("FIELD->STAN"), Value(), Value("FIELD->STAN > 1")}).logical());
  EXPECT_EQ(call("LASTINDEX").num(), 2);
  EXPECT_EQ(current().order(), 2);
  EXPECT_EQ(current().field(0).str(), "C     ");
  Value names = call("INFOIND");
  ASSERT_EQ(names.array().size(), 2u);
  EXPECT_TRUE(names.array()[1].str().ends_with("TMP1.NTX"));

  // The name matches without its extension and in either case. The file stays on disk, which lets
  // RESTIND reopen it from the names saved above.
  EXPECT_TRUE(call("DELINDEX", {Value("kc1")}).logical());
  EXPECT_EQ(call("LASTINDEX").num(), 1);
  EXPECT_EQ(current().order(), 1);
  EXPECT_TRUE(call("INFOIND").array()[0].str().ends_with("TMP1.NTX"));
  EXPECT_TRUE(std::filesystem::exists(dataFile("KC1.NTX")));

  EXPECT_TRUE(call("RESTIND", {names}).logical());
  EXPECT_EQ(call("LASTINDEX").num(), 2);
  EXPECT_FALSE(call("RESTIND").logical());
}

TEST_F(TemporaryIndexTest, FailedBuildReportsTheConditionsAndKeepsTheAreaState) {
  current().goTo(2);
  // The key ends in a bare plus, so the build fails. Arguments run key, while, for, but the
  // message gives the for condition first. Order and record must be as before the call.
  EXPECT_FALSE(call("ADDINDEX", {Value("\\DATA\\TMP2"), Value("FIELD->SWW +"), Value("FIELD->STAN > 0"),
                                 Value("FIELD->STAN > 1")}).logical());
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.shown.back().rfind("Warunek for: FIELD->STAN > 1 Warunek while: FIELD->STAN > 0 ", 0), 0u)
      << dialogs_.shown.back();
  EXPECT_EQ(current().order(), 1);
  EXPECT_EQ(current().recno(), 2u);
  EXPECT_EQ(call("LASTINDEX").num(), 1);
}

TEST_F(TemporaryIndexTest, CreatedIndexFileIsNotOpened) {
  EXPECT_TRUE(call("CRTINDEX", {Value("\\DATA\\TMP3"), Value("FIELD->STAN")}).logical());
  EXPECT_TRUE(std::filesystem::exists(dataFile("TMP3.NTX")));
  EXPECT_EQ(call("LASTINDEX").num(), 1);
}

}  // namespace
}  // namespace gm::catalogue
