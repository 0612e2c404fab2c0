#include "warehouse/reports/work_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/table/work_areas.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace gm::reports {
namespace {

struct NumberedRow {
  std::string name;
  double amount = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("NAZWA", r.name); f("KWOTA", r.amount);
  }
};

class WorkRowsTest : public ::testing::Test {
 protected:
  WorkRowsTest() {
    ctx_.setDialogPort(&dialogs_);
    table::WorkAreas::createTable(dir_.file("ROBT.DBF"), {{"NAZWA", 'C', 8, 0}, {"KWOTA", 'N', 6, 1}});
    table::OpenOptions options;
    options.path = dir_.file("ROBT.DBF");
    options.exclusive = true;
    EXPECT_TRUE(ctx_.extension<table::WorkAreas>().use(options));
  }
  table::Table& work() { return ctx_.extension<table::WorkAreas>().requireCurrent(); }

  gm::testing::TempDir dir_;
  xbase::Context ctx_;
  xbase::ContextScope scope_{ctx_};
  gm::testing::ScriptedDialogs dialogs_;
};

TEST_F(WorkRowsTest, RowsOfManyBatchesAreStoredInTheirOrderWithOverflowsClamped) {
  // more rows than several batches hold; three sums too large for N(6,1),
  // one of them the first row of a batch, one the last row of all; each is
  // stored as the largest whole number the field holds with its sign
  constexpr int kRows = 3000;
  const auto overflows = [](int i) { return i == 7 || i == 1024 || i == kRows - 1; };
  WorkRows<NumberedRow> rows(work());
  for (int i = 0; i < kRows; ++i) rows.add({"R" + std::to_string(i), overflows(i) ? -123456.0 : i / 10.0});
  EXPECT_FALSE(rows.finish());

  ASSERT_EQ(work().recordCount(), static_cast<std::uint32_t>(kRows));
  EXPECT_EQ(work().recno(), 1u);
  for (int i = 0; i < kRows; ++i) {
    work().goTo(static_cast<std::uint32_t>(i + 1));
    ASSERT_EQ(work().field(0).str(), ("R" + std::to_string(i)).append(7 - std::to_string(i).size(), ' ')) << i;
    ASSERT_DOUBLE_EQ(work().field(1).num(), overflows(i) ? -999.0 : i / 10.0) << i;
  }
  EXPECT_EQ(dialogs_.shown.size(), 3u);
}

TEST_F(WorkRowsTest, NoRowsLeaveTheTableEmptyAndAllFitting) {
  WorkRows<NumberedRow> rows(work());
  EXPECT_TRUE(rows.finish());
  EXPECT_EQ(work().recordCount(), 0u);
}

}  // namespace
}  // namespace gm::reports
