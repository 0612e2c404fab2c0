// The upgrade and rebuild by copying with failures injected at the OS
// boundary: a full disk during the copy, a failed rename (the old files come
// back), a failed roll-back (the next open completes the change), and a
// process killed at any moment (old table or new one, never a mix).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "catalogue_fixture.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/io_seam.h"
#include "support/child_process.h"
#include "support/fault_seam.h"

namespace gm::catalogue {
namespace {

using gm::native::IoCall;
using gm::testing::FaultSeam;
using testing::CatalogueTest;
using xbase::Value;

constexpr int kArea = 71;
constexpr int kRecords = 40;

class TableRebuildTest : public CatalogueTest {
 protected:
  void SetUp() override {
    table::WorkAreas::createTable(dataFile("KC.DBF"), {{"SWW", 'C', 6, 0}, {"STAN", 'N', 10, 2}});
    table::AreaSelection in(areas(), 300);
    ASSERT_TRUE(areas().use({dataFile("KC.DBF"), "MAKE", true, false}));
    table::Table& t = areas().requireCurrent();
    for (int i = 1; i <= kRecords; ++i) {
      t.appendBlank();
      t.setField(0, Value("S" + std::to_string(100 + i)));
      t.setField(1, Value(i));
      if (i % 4 == 0) t.deleteRecord();
    }
    t.buildOrder(table::OrderSpec(dataFile("KC1.NTX"), "FIELD->SWW"));
    areas().close(300);
  }

  // The stock table with a wider STAN and a new field: an upgrade.
  static TableDescriptor upgraded() {
    TableDescriptor d;
    d.number = kArea;
    d.alias = "KC";
    d.directory = "\\DATA\\";
    d.file = "kc.dbf";
    d.indexes = {{"KC1.NTX", "FIELD->SWW", {}, {}}};
    d.fields = {charField("SWW", 6), numField("STAN", 13, 2), numField("ILE", 4, 0)};
    return d;
  }

  // The table as it is on disk now: "old" (every record, the old
  // structure), "new" (the live records, the new structure) or what is
  // wrong with it.
  std::string state() {
    table::AreaSelection in(areas(), 300);
    if (!areas().use({dataFile("KC.DBF"), "LOOK", true, true})) return "does not open";
    table::Table& t = areas().requireCurrent();
    const bool isNew = t.layout().fieldCount() == 3;
    std::string problem;
    std::uint32_t expected = 1;
    for (int i = 1; i <= kRecords; ++i) {
      if (isNew && i % 4 == 0) continue;
      t.goTo(expected++);
      if (t.eof() || t.field(0).str() != "S" + std::to_string(100 + i) + "  " || t.field(1).num() != i)
        problem = "record " + std::to_string(i) + " is wrong";
    }
    if (t.recordCount() != expected - 1) problem = "the record count is wrong";
    areas().close(300);
    return !problem.empty() ? problem : isNew ? "new" : "old";
  }

  std::size_t strayFiles() const {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_.file("DATA"))) {
      const std::string name = entry.path().filename().string();
      count += name != "KC.DBF" && name != "KC1.NTX" ? 1 : 0;
    }
    return count;
  }

  bool upgrade() { return dbfOpen(upgraded(), "P"); }

  // The old table afresh, not yet checked by this session.
  void restart() {
    std::filesystem::remove_all(root_.file("DATA"));
    std::filesystem::create_directory(root_.file("DATA"));
    SetUp();
    catalogueState().forgetChecked();
  }
};

TEST_F(TableRebuildTest, AFullDiskLeavesTheOldTableOrTheNewOneWithoutItsIndex) {
  // The disk fills during the copy (the table stays as it was) or during
  // the index build that follows it (the new table stands, its index is
  // built at the next open).
  bool sawOld = false, sawNew = false;
  for (const std::uint64_t room : {0, 300, 1500}) {
    SCOPED_TRACE(room);
    restart();
    FaultSeam faults;
    faults.fillDiskAfter(room);
    {
      native::ScopedIoSeam seam(faults);
      EXPECT_FALSE(upgrade());
    }
    const std::string found = state();
    const std::string expectedMessage = found == "old" ? polish("Błąd aktualizacj zbioru \\DATA\\KC.DBF;")
                                                       : polish("Błąd tworzenia indeksów zbioru \\DATA\\KC.DBF;");
    EXPECT_EQ(dialogs_.shown.back().rfind(expectedMessage, 0), 0u) << dialogs_.shown.back();
    EXPECT_TRUE(found == "old" || found == "new") << found;
    sawOld = sawOld || found == "old";
    sawNew = sawNew || found == "new";
    EXPECT_EQ(strayFiles(), 0u);
  }
  EXPECT_TRUE(sawOld && sawNew);
  catalogueState().forgetChecked();
  EXPECT_TRUE(upgrade());
  areas().close(kArea);
  EXPECT_EQ(state(), "new");
}

TEST_F(TableRebuildTest, AFailedRenameOrRemovalPutsTheOldFilesBack) {
  struct Fault {
    IoCall call;
    int n;
    const char* path;
  };
  // The new table over the old, then the old index away.
  for (const Fault fault : {Fault{IoCall::Rename, 1, "KC.DBF"}, Fault{IoCall::Remove, 1, "KC1.NTX"}}) {
    SCOPED_TRACE(fault.path);
    FaultSeam faults;
    faults.failCall(fault.call, fault.n, EACCES, fault.path);
    {
      native::ScopedIoSeam seam(faults);
      EXPECT_FALSE(upgrade());
    }
    EXPECT_NE(dialogs_.shown.back().find(polish("Błąd zarządzania zbiorami roboczymi")), std::string::npos)
        << dialogs_.shown.back();
    EXPECT_EQ(state(), "old");
    EXPECT_TRUE(std::filesystem::exists(dataFile("KC1.NTX")));
    EXPECT_EQ(strayFiles(), 0u);
  }
}

TEST_F(TableRebuildTest, AFailedRollBackIsCompletedByTheNextOpen) {
  FaultSeam faults;
  faults.failCall(IoCall::Remove, 1, EIO, "KC1.NTX");
  faults.failCall(IoCall::Link, 1, EIO, "KC.DBF", true);  // no way back for the table
  {
    native::ScopedIoSeam seam(faults);
    EXPECT_FALSE(upgrade());
  }
  EXPECT_EQ(state(), "new");
  EXPECT_TRUE(upgrade());
  EXPECT_EQ(areas().table(kArea)->orderCount(), 1);
  areas().close(kArea);
  EXPECT_EQ(state(), "new");
  EXPECT_EQ(strayFiles(), 0u);
}

TEST_F(TableRebuildTest, AProcessKilledAtAnyMomentLeavesTheOldTableOrTheNewOne) {
  std::uint64_t calls = 0;
  {
    FaultSeam counting;
    native::ScopedIoSeam seam(counting);
    ASSERT_TRUE(upgrade());
    calls = counting.calls();
    areas().close(kArea);
  }
  bool sawOld = false, sawNew = false;
  constexpr std::uint64_t kKills = 30;
  for (std::uint64_t k = 1; k <= kKills; ++k) {
    const std::uint64_t n = k * calls / kKills;
    SCOPED_TRACE(n);
    restart();
    gm::testing::ChildProcess child([&] {
      FaultSeam killer;
      killer.killAt(n);
      native::ScopedIoSeam seam(killer);
      upgrade();
      return true;
    });
    child.wait();
    const std::string found = state();
    EXPECT_TRUE(found == "old" || found == "new") << found;
    sawOld = sawOld || found == "old";
    sawNew = sawNew || found == "new";
    // Whatever was left, the open brings the table and its index up to date.
    catalogueState().forgetChecked();
    ASSERT_TRUE(upgrade());
    table::Table& t = *areas().table(kArea);
    int seen = 0;
    for (t.first(); !t.eof(); t.next()) ++seen;
    EXPECT_EQ(seen, kRecords - kRecords / 4);
    areas().close(kArea);
  }
  EXPECT_TRUE(sawOld && sawNew);
}

}  // namespace
}  // namespace gm::catalogue
