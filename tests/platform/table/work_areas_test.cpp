// Work areas: aliases and selection, fields through expressions, filters,
// the deleted switch, relations, the saved area state, and the write rules.
#include <gtest/gtest.h>

#include "platform/table/area_scope.h"
#include "platform/xbase/expression.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::GenCode;
using xbase::Value;

// A run without a RuntimeError yields the default GenCode{}, and any other exception passes
// through to the test.
GenCode errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const xbase::RuntimeError& e) {
    return e.error().genCode;
  }
  return GenCode{};
}

class WorkAreasTest : public TableTest {
 protected:
  // Area 1: ITEMS (KOD, GRUPA, ILE) with records 1..10; area 2: GROUPS.
  void SetUp() override {
    Table& items = create("items", {{"KOD", 'C', 4, 0}, {"GRUPA", 'C', 2, 0}, {"ILE", 'N', 5, 0}});
    // Record i holds ILE = i and group i % 3, so record 4 is K4, G1, 4 and record 5 falls in G2.
    for (int i = 1; i <= 10; ++i) add(items, {Value("K" + std::to_string(i)), Value("G" + std::to_string(i % 3)), Value(i)});
    areas().select(2);
    Table& groups = create("groups", {{"GRUPA", 'C', 2, 0}, {"NAZWA", 'C', 10, 0}});
    // The groups go in as G2, G0, G1, so record order differs from key order: G0 is record 2 but
    // the top of the GRUPA order.
    for (int g : {2, 0, 1}) add(groups, {Value("G" + std::to_string(g)), Value("group " + std::to_string(g))});
    groups.createOrder({file("groups"), "GRUPA"});
    areas().select(1);
  }
  Table& items() { return *areas().table(1); }
  // Collects record numbers in the active order. The walk moves the record pointer and leaves it
  // past the last visible record, so a test must position the table again afterwards.
  std::vector<std::uint32_t> visible() {
    std::vector<std::uint32_t> out;
    for (items().first(); items().valid(); items().next()) out.push_back(items().recno());
    return out;
  }
};

TEST_F(WorkAreasTest, AliasesSelectionAndFieldsByName) {
  EXPECT_EQ(areas().areaOf("groups"), 2);
  EXPECT_TRUE(areas().select("GROUPS"));
  EXPECT_EQ(areas().current(), 2);
  EXPECT_FALSE(areas().select("NONE"));
  // Areas 1 and 2 are in use, so selecting 0 lands on the free area 3.
  areas().select(0);
  EXPECT_EQ(areas().current(), 3);
  // Area 1 already holds the alias, so the open fails and area 3 stays empty. That is why
  // currentTable() is null next, while requireCurrent() raises an error instead.
  EXPECT_EQ(errorOf([&] { open("items.dbf", false); }), GenCode::DupAlias);
  EXPECT_EQ(areas().currentTable(), nullptr);
  EXPECT_EQ(errorOf([&] { areas().requireCurrent(); }), GenCode::NoTable);

  areas().select(1);
  items().goTo(4);
  EXPECT_EQ(xbase::evaluate("KOD").str(), "K4  ");
  // GROUPS stands on the top of its order.
  EXPECT_EQ(xbase::evaluate("GROUPS->NAZWA").str(), "group 0   ");
  EXPECT_EQ(xbase::evaluate("(2)->GRUPA").str(), "G0");
  EXPECT_EQ(errorOf([&] { xbase::evaluate("NOALIAS->KOD"); }), GenCode::NoAlias);
  // An assignment inside an expression writes to the current record: 4 * 10 is read back through
  // field(2), as field positions count from 0.
  xbase::evaluate("ILE := ILE * 10");
  EXPECT_EQ(items().field(2).num(), 40);
  areas().close(2);
  EXPECT_EQ(areas().areaOf("GROUPS"), 0);
}

TEST_F(WorkAreasTest, FilterAndDeletedSwitchHideRecordsInEveryMove) {
  items().goTo(2);
  items().deleteRecord();
  items().goTo(9);
  items().deleteRecord();
  items().setFilter("ILE % 2 = 0 .OR. ILE = 9");
  // Records 2 and 9 are deleted but still listed, because the switch is off; turning it on removes
  // just these two.
  EXPECT_EQ(visible(), (std::vector<std::uint32_t>{2, 4, 6, 8, 9, 10}));
  areas().setHideDeleted(true);
  EXPECT_EQ(visible(), (std::vector<std::uint32_t>{4, 6, 8, 10}));
  items().last();
  EXPECT_EQ(items().recno(), 10u);
  // Only 8, 6 and 4 are visible before 10, so the skip stops on the first visible record and sets
  // bof.
  items().skip(-10);
  EXPECT_TRUE(items().bof());
  EXPECT_EQ(items().recno(), 4u);
  items().goTo(3);  // GO ignores the filter
  EXPECT_EQ(items().recno(), 3u);
  // Skipping from the hidden record 3 moves on to the next visible one.
  items().skip(1);
  EXPECT_EQ(items().recno(), 4u);
  items().createOrder(order("desc", "ILE", [](OrderSpec& s) { s.descending = true; }));
  EXPECT_EQ(visible(), (std::vector<std::uint32_t>{10, 8, 6, 4}));
  // With no record passing the filter, eof and bof are both set.
  items().setFilter("ILE > 100");
  items().first();
  EXPECT_TRUE(items().eof());
  EXPECT_TRUE(items().bof());
}

TEST_F(WorkAreasTest, RelationsMakeTheChildFollowBySeekOrRecordNumber) {
  Table& groups = *areas().table(2);
  items().addRelation(2, "GRUPA");
  items().goTo(5);  // G2
  EXPECT_EQ(groups.field(1).str(), "group 2   ");
  items().next();  // G0
  EXPECT_EQ(groups.field(1).str(), "group 0   ");
  items().goTo(11);  // past the end: a blank key finds nothing
  EXPECT_TRUE(groups.eof());
  items().clearRelations();
  // Without an active order in the child, the expression value serves as a record number: ILE 3
  // goes to record 3, and 7 is past the three groups.
  groups.setOrder(0);
  items().addRelation(2, "ILE");
  items().goTo(3);
  EXPECT_EQ(groups.recno(), 3u);
  items().goTo(7);
  EXPECT_TRUE(groups.eof());
  EXPECT_EQ(errorOf([&] { groups.addRelation(1, "1"); }), GenCode::Arg) << "a cycle";
}

TEST_F(WorkAreasTest, SavedStateRestoresAreaOrderAndRecord) {
  items().createOrder(order("byile", "ILE", [](OrderSpec& s) { s.descending = true; }));
  items().goTo(6);
  {
    // The inner block ends the life of the saver, which puts back the area, order and record
    // changed below it.
    SavedAreaState saved(areas());
    items().setOrder(0);
    items().goTo(2);
    areas().select(2);
  }
  EXPECT_EQ(areas().current(), 1);
  EXPECT_EQ(items().order(), 1);
  EXPECT_EQ(items().recno(), 6u);
}

TEST_F(WorkAreasTest, WritesNeedTheRightToWrite) {
  areas().closeAll();
  areas().select(1);
  Table& shared = open("items", false);
  shared.goTo(1);
  EXPECT_EQ(errorOf([&] { shared.setField(2, Value(5)); }), GenCode::Unlocked);
  ASSERT_TRUE(shared.lockRecord(1));
  shared.setField(2, Value(5));
  shared.unlockAll();
  shared.goTo(11);
  // No lock is held here and the call is not wrapped in errorOf, so an error would fail the test.
  shared.setField(2, Value(5));  // past the end: ignored
  areas().close(1);
  OpenOptions readOnly{file("items"), "", false, true};
  ASSERT_TRUE(areas().use(readOnly));
  areas().requireCurrent().goTo(1);
  // The 5 written under the lock is still there after closing and reopening the file.
  EXPECT_EQ(areas().requireCurrent().field(2).num(), 5);
  EXPECT_EQ(errorOf([&] { areas().requireCurrent().setField(2, Value(6)); }), GenCode::ReadOnly);
  EXPECT_EQ(errorOf([&] { areas().requireCurrent().pack(); }), GenCode::ReadOnly);
}

}  // namespace
}  // namespace gm::table
