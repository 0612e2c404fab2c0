/*
 * Exercises number replacement in table fields, and the saving and restoring of the current work
 * area, against a real table in a temporary directory. The fixture creates the table, opens it
 * through the context's work areas, adds three records and builds an order on SWW, so the tests
 * start in area 1 with that order in force. Messages land in a scripted dialog port, where the
 * tests read them back.
 */
#include "library/session/work_area_utilities.h"

#include <gtest/gtest.h>

#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "support/temp_dir.h"
#include "support/scripted_dialogs.h"

namespace gm::session {
namespace {

using RecordingDialogs = gm::testing::ScriptedDialogs;

class WorkAreaUtilities : public ::testing::Test {
 protected:
  WorkAreaUtilities() {
    ctx_.setDialogPort(&dialogs_);
    table::WorkAreas::createTable(dir_.file("KC.DBF"), {{"SWW", 'C', 6, 0}, {"STAN", 'N', 5, 2}, {"ILE", 'N', 4, 0}});
    table::OpenOptions options;
    options.path = dir_.file("KC.DBF");
    options.exclusive = true;
    EXPECT_TRUE(areas().use(options));
    for (const char* sww : {"C", "A", "B"}) {
      areas().requireCurrent().appendBlank();
      areas().requireCurrent().setField(0, xbase::Value(sww));
    }
    areas().requireCurrent().createOrder(table::OrderSpec(dir_.file("KC1"), "SWW"));
  }
  table::WorkAreas& areas() { return ctx_.extension<table::WorkAreas>(); }
  double stan() { return areas().requireCurrent().field(1).num(); }

  // Members are destroyed in reverse order, so the directory outlives the context that has the
  // table open in it.
  gm::testing::TempDir dir_;
  xbase::Context ctx_;
  xbase::ContextScope scope_{ctx_};
  RecordingDialogs dialogs_;
};

TEST_F(WorkAreaUtilities, NumberIsCutToTheLargestValueThatFits) {
  // STAN is 5 wide with 2 decimals, which leaves two digits before the point: 123456 is stored as
  // 99, and a negative number gives up one digit to the sign and becomes -9. ILE has 4 places, so
  // 9999 fits and -12345 becomes -999.
  struct Case {
    const char* field;
    double value;
    double stored;
    bool result;
  } cases[] = {{"STAN", 12.5, 12.5, true},  {"STAN", 123456, 99, false}, {"STAN", -123456, -9, false},
               {"stan", -9.99, -9.99, true}, {"ILE", 9999, 9999, true},   {"ILE", -12345, -999, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(replaceNumber(c.field, c.value), c.result) << c.field << " " << c.value;
    const int index = areas().requireCurrent().layout().find(c.field);
    EXPECT_DOUBLE_EQ(areas().requireCurrent().field(index).num(), c.stored) << c.field << " " << c.value;
  }
  EXPECT_EQ(dialogs_.shown.size(), 3u);
  EXPECT_EQ(dialogs_.shown.front(), "UWAGA!;Przekroczenie zakresu pola: STAN w: KC");
}

TEST_F(WorkAreaUtilities, MissingFieldWritesNothingAndSaysSoUnlessQuiet) {
  EXPECT_FALSE(replaceNumber("brak", 1));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0], "UWAGA!;Brak pola: BRAK w: KC");
  // The third argument silences the message; the result stays false.
  EXPECT_FALSE(replaceNumber("brak", 1, false));
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(WorkAreaUtilities, SavedAreaComesBackWithRecordAndOrder) {
  xbase::FunctionTable functions;
  registerWorkAreaUtilityFunctions(functions);
  table::Table& kc = areas().requireCurrent();
  kc.goTo(2);
  // The saved value must carry area, record and order together, as the lines below change all
  // three before the restore.
  const xbase::Value saved = functions.call("SAREA", xbase::ValueList{});
  kc.setOrder(0);
  kc.goTo(3);
  areas().select(5);
  functions.call("RAREA", xbase::ValueList{saved});
  EXPECT_EQ(areas().current(), 1);
  EXPECT_EQ(kc.recno(), 2u);
  EXPECT_EQ(kc.order(), 1);
  // A saved natural order leaves the current order alone.
  kc.setOrder(0);
  const AreaState natural = saveArea();
  kc.setOrder(1);
  restoreArea(natural);
  EXPECT_EQ(kc.order(), 1);
}

}  // namespace
}  // namespace gm::session
