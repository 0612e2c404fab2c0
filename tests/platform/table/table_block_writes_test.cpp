// Block writes of an exclusive table: records changed and appended while
// they last are read back as written, go out in a few large writes, and
// reach the file with the right count; a disk that fills meanwhile leaves
// the table and its order in step; a shared open refuses them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/native/io_seam.h"
#include "platform/native/os_error.h"
#include "platform/table/block_writes.h"
#include "support/fault_seam.h"
#include "table_consistency.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::Value;

const FieldList kFields = {{"KOD", 'C', 8, 0}, {"ILE", 'N', 8, 0}, {"OPIS", 'C', 100, 0}};

std::string code(int n) { return "K" + std::to_string(100000 + n); }

class TableBlockWrites : public TableTest {
 protected:
  // KOD K100001.., ILE n, ordered by ILE; `count` records written one by one.
  Table& makeTable(int count, const std::string& key = "STR(ILE,8)") {
    Table& t = create("block", kFields);
    t.createOrder({file("block1"), key});
    for (int n = 1; n <= count; ++n) t.appendRecord({{0, Value(code(n))}, {1, Value(n)}});
    return t;
  }
  // The ILE of every record in natural order.
  static std::vector<int> quantities(Table& t) {
    std::vector<int> out;
    const int order = t.order();
    t.setOrder(0);
    for (t.first(); t.valid(); t.next()) out.push_back(static_cast<int>(t.field(1).num()));
    t.setOrder(order);
    return out;
  }
};

TEST_F(TableBlockWrites, ChangesAndAppendsReadBackAndGoOutInAFewWrites) {
  Table& t = makeTable(300, "KOD");
  gm::testing::FaultSeam counting;
  std::vector<int> expected;
  {
    native::ScopedIoSeam seam(counting);
    BlockWrites blocks(t);
    t.setOrder(0);
    for (t.first(); t.valid(); t.next()) t.setField(1, Value(t.field(1).num() * 10));  // ILE 10..3000
    for (int n = 301; n <= 500; ++n) {
      // Blank appends filled in, and whole ones, in turn.
      if (n % 2 == 0) {
        ASSERT_TRUE(t.appendRecord({{0, Value(code(n))}, {1, Value(n * 10)}}));
      } else {
        ASSERT_TRUE(t.appendBlank());
        t.setField(0, Value(code(n)));
        t.setField(1, Value(n * 10));
      }
    }
    // What the block holds is read as written, from the table and its order.
    EXPECT_EQ(t.recordCount(), 500u);
    t.goTo(420);
    EXPECT_EQ(t.field(1).num(), 4200);
    t.setOrder(1);
    EXPECT_TRUE(t.seek(Value(code(499))));
    EXPECT_EQ(t.field(1).num(), 4990);
    blocks.finish();
  }
  // 500 records of 117 bytes: one block, then the count.
  EXPECT_LE(counting.calls(native::IoCall::Write, "block.DBF"), 3u) << "the records were not written in a block";
  for (int n = 1; n <= 500; ++n) expected.push_back(n * 10);
  EXPECT_EQ(quantities(t), expected);
  areas().closeAll();
  EXPECT_EQ(testing::tableProblem(areas(), file("block.DBF"), {file("block1.NTX")}), "");
  Table& again = open("block");
  EXPECT_EQ(again.recordCount(), 500u);
  EXPECT_EQ(quantities(again), expected);
}

TEST_F(TableBlockWrites, AFullDiskLeavesTheTableWithItsOrder) {
  for (std::uint64_t room = 0; room < 60000; room += 7919) {
    SCOPED_TRACE(room);
    areas().closeAll();
    Table& t = makeTable(50);
    gm::testing::FaultSeam faults;
    faults.fillDiskAfter(room);
    bool failed = false;
    {
      native::ScopedIoSeam seam(faults);
      try {
        BlockWrites blocks(t);
        for (int n = 51; n <= 400; ++n) EXPECT_TRUE(t.appendRecord({{0, Value(code(n))}, {1, Value(n)}, {2, Value("x")}}));
        blocks.finish();
      } catch (const xbase::RuntimeError& e) {
        failed = true;
        EXPECT_EQ(e.error().osCode, native::kOsDiskFull) << e.error().description;
      }
    }
    if (room < 20000) {
      EXPECT_TRUE(failed);
    }
    areas().closeAll();
    EXPECT_EQ(testing::tableProblem(areas(), file("block.DBF"), {file("block1.NTX")}), "");
  }
}

TEST_F(TableBlockWrites, ASharedOpenRefusesThem) {
  Table& t = create("shared", kFields, false);
  EXPECT_THROW(t.beginBlockWrites(), xbase::RuntimeError);
}

}  // namespace
}  // namespace gm::table
