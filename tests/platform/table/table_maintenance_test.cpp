// Whole-table operations: APPEND FROM and COPY TO with a FOR condition,
// pack, zap and reindex keeping the orders right.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/native/io_seam.h"
#include "platform/table/table_transfer.h"
#include "support/fault_seam.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::Value;

class TableMaintenance : public TableTest {
 protected:
  // STOCK: KOD C4, ILE N6, OPIS M; records K01..K12 with ILE = i, every
  // third deleted; order by ILE descending.
  Table& makeStock() {
    Table& t = create("stock", {{"KOD", 'C', 4, 0}, {"ILE", 'N', 6, 0}, {"OPIS", 'M', 10, 0}});
    for (int i = 1; i <= 12; ++i) {
      add(t, {Value("K" + std::string(i < 10 ? "0" : "") + std::to_string(i)), Value(i), Value::memo("memo " + std::to_string(i))});
      if (i % 3 == 0) t.deleteRecord();
    }
    t.createOrder(order("stock", "ILE", [](OrderSpec& s) { s.descending = true; }));
    return t;
  }
  static std::vector<int> quantities(Table& t) {
    std::vector<int> out;
    for (t.first(); t.valid(); t.next()) out.push_back(static_cast<int>(t.field(1).num()));
    return out;
  }
};

TEST_F(TableMaintenance, CopyToAndAppendFromMatchFieldsByNameWithACondition) {
  Table& stock = makeStock();
  EXPECT_EQ(copyTo(areas(), file("copy"), "ILE > 6"), 6u);
  EXPECT_TRUE(stock.eof());

  areas().select(2);
  Table& other = create("other", {{"ILE", 'N', 6, 0}, {"OPIS", 'C', 12, 0}, {"EXTRA", 'L', 1, 0}}, false);
  areas().setHideDeleted(true);
  EXPECT_EQ(appendFrom(areas(), file("copy"), "ILE < 11"), 3u);  // 10, 8, 7 (9 is deleted)
  std::vector<std::string> texts;
  for (other.first(); other.valid(); other.next()) texts.push_back(other.field(1).str());
  EXPECT_EQ(texts, (std::vector<std::string>{"memo 10     ", "memo 8      ", "memo 7      "}));
  EXPECT_EQ(other.lockedRecords().size(), 0u);

  areas().setHideDeleted(false);
  areas().select(3);
  Table& copy = open("copy");
  EXPECT_EQ(quantities(copy), (std::vector<int>{12, 11, 10, 9, 8, 7}));  // in STOCK's order
  copy.goTo(4);
  EXPECT_TRUE(copy.deleted());
  EXPECT_EQ(copy.field(2).str(), "memo 9");
}

TEST_F(TableMaintenance, PackAndZapKeepOrdersRight) {
  Table& t = makeStock();
  t.pack();
  EXPECT_EQ(t.recordCount(), 8u);
  EXPECT_EQ(quantities(t), (std::vector<int>{11, 10, 8, 7, 5, 4, 2, 1}));
  t.goTo(3);
  EXPECT_EQ(t.field(0).str(), "K04 ");
  EXPECT_EQ(t.field(2).str(), "memo 4");
  EXPECT_TRUE(t.seek(Value(5)));
  EXPECT_EQ(t.recno(), 4u);

  t.zap();
  EXPECT_EQ(t.recordCount(), 0u);
  EXPECT_TRUE(t.eof());
  add(t, {Value("NEW"), Value(3), Value::memo("after zap")});
  EXPECT_TRUE(t.seek(Value(3)));
  EXPECT_EQ(t.field(2).str(), "after zap");
}

TEST_F(TableMaintenance, ReindexRebuildsFromTheRecords) {
  Table& t = makeStock();
  t.closeOrders();
  t.goTo(1);
  t.setField(1, Value(100));  // no order open: the index file goes stale
  t.openOrder(file("stock"));
  t.reindex();
  EXPECT_EQ(quantities(t).front(), 100);
  areas().close(1);
  Table& shared = open("stock", false);
  shared.openOrder(file("stock"));
  try {
    shared.reindex();
    ADD_FAILURE() << "reindex of a shared table";
  } catch (const xbase::RuntimeError& e) {
    EXPECT_EQ(e.error().genCode, xbase::GenCode::Shared);
  }
}

// A reindex puts its new indexes in one at a time: when the second cannot
// be renamed into place, the first is the new one, the second the old one
// (each agrees with the unchanged table or is as stale as before), the
// error is raised and no new file is left behind.
TEST_F(TableMaintenance, ReindexThatFailsHalfWayKeepsEachIndexWhole) {
  Table& t = makeStock();
  t.createOrder(order("kod", "KOD", [](OrderSpec&) {}));
  t.closeOrders();
  t.goTo(1);
  t.setField(1, Value(100));  // both index files go stale
  t.setField(0, Value("Z01"));
  t.openOrder(file("stock"));
  t.openOrder(file("kod"));
  gm::testing::FaultSeam faults;
  faults.failCall(native::IoCall::Rename, 2, EIO);
  {
    native::ScopedIoSeam seam(faults);
    EXPECT_THROW(t.reindex(), xbase::RuntimeError);
  }
  t.setOrder(1);
  EXPECT_EQ(quantities(t).front(), 100);  // rebuilt
  t.setOrder(2);
  t.last();
  EXPECT_NE(t.field(0).str(), "Z01 ");  // not rebuilt: "Z01 " is not last
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file("stock")).parent_path()))
    EXPECT_NE(entry.path().extension(), ".TMP") << entry.path();
}

}  // namespace
}  // namespace gm::table
