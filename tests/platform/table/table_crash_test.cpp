// A process killed at random moments of append, replace, pack, zap and
// reindex: after every kill the table opens, its size holds exactly its
// records, and each order reaches every record it should exactly once (the
// journal of a swap completed, a cut append mended, stale entries passed
// over). The kills fall at chosen system calls (the fault seam), so every
// run covers the same moments.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "platform/native/io_seam.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "table_consistency.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using gm::testing::FaultSeam;
using testing::TableTest;
using xbase::Value;

constexpr int kKillsPerOperation = 10;

class TableCrash : public TableTest {
 protected:
  using Operation = std::function<void(WorkAreas&)>;

  // 60 records with memos; an order on KOD and one on ILE for even ILE.
  void build() {
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    Table& t = create("crash", {{"KOD", 'C', 8, 0}, {"ILE", 'N', 6, 0}, {"OPIS", 'M', 10, 0}});
    for (int i = 1; i <= 60; ++i) add(t, {Value("K" + std::to_string(1000 - i)), Value(i), Value("memo " + std::to_string(i))});
    t.buildOrder({file("A"), "KOD"});
    t.buildOrder({file("B"), "STR(ILE,6)", "ILE % 2 = 0"});
    areas().closeAll();
  }
  std::vector<std::string> orders() const { return {file("A.NTX"), file("B.NTX")}; }

  // The table opened in a child's own session, with both orders.
  static Table& openIn(WorkAreas& areas, const std::string& path, bool exclusive, const std::vector<std::string>& orders) {
    if (!areas.use({path, "", exclusive, false})) throw std::runtime_error("no open");
    Table& t = areas.requireCurrent();
    for (const std::string& order : orders) t.openOrder(order);
    return t;
  }

  // Kills a child running the operation at kKillsPerOperation moments
  // spread over its system calls, and checks the table after each.
  // `extra`, when given, is one more check of the table after each kill
  // (empty: nothing wrong).
  void killDuring(const Operation& operation, const std::function<std::string()>& extra = {}) {
    build();
    std::uint64_t calls = 0;
    {
      FaultSeam counting;
      native::ScopedIoSeam seam(counting);
      operation(areas());
      areas().closeAll();
      calls = counting.calls();
    }
    std::mt19937 random(static_cast<unsigned>(calls));
    for (int k = 0; k < kKillsPerOperation; ++k) {
      const std::uint64_t n = 1 + (k * calls + random() % calls) / kKillsPerOperation;
      SCOPED_TRACE(n);
      build();
      gm::testing::ChildProcess child([&] {
        xbase::Context context;
        xbase::ContextScope scope(context);
        FaultSeam killer;
        killer.killAt(n);
        native::ScopedIoSeam seam(killer);
        operation(context.extension<WorkAreas>());
        return true;
      });
      child.wait();
      EXPECT_EQ(testing::tableProblem(areas(), file("crash.DBF"), orders()), "");
      if (extra) {
        EXPECT_EQ(extra(), "");
      }
    }
  }
};

TEST_F(TableCrash, Append) {
  killDuring([this](WorkAreas& areas) {
    Table& t = openIn(areas, file("crash.DBF"), false, orders());
    for (int i = 0; i < 20; ++i) {
      t.appendBlank();
      t.setField(0, Value("N" + std::to_string(i)));
      t.setField(1, Value(100 + i));
      t.setField(2, Value("new memo " + std::to_string(i)));
      t.unlockAll();
    }
  });
}

// A record appended whole is there complete or not at all: no blank
// record is ever left, whatever moment the kill hits.
TEST_F(TableCrash, AppendWhole) {
  killDuring(
      [this](WorkAreas& areas) {
        Table& t = openIn(areas, file("crash.DBF"), false, orders());
        for (int i = 0; i < 20; ++i) {
          t.appendRecord({{0, Value("N" + std::to_string(i))}, {1, Value(100 + i)}, {2, Value("memo")}});
          t.unlockAll();
        }
      },
      [this] {
        Table& t = openIn(areas(), file("crash.DBF"), true, {});
        std::string problem;
        for (t.first(); t.valid(); t.next()) {
          if (t.field(0).str().starts_with(' ') || t.field(2).str() == "") problem += " " + std::to_string(t.recno());
        }
        areas().closeAll();
        return problem.empty() ? problem : "incomplete records:" + problem;
      });
}

TEST_F(TableCrash, Replace) {
  killDuring([this](WorkAreas& areas) {
    Table& t = openIn(areas, file("crash.DBF"), false, orders());
    for (std::uint32_t recno = 3; recno <= 60; recno += 3) {
      t.goTo(recno);
      t.lockRecord(recno);
      t.setField(0, Value("R" + std::to_string(recno)));
      t.setField(1, Value(static_cast<int>(recno) + 1));
      t.unlockAll();
    }
  });
}

TEST_F(TableCrash, Pack) {
  killDuring([this](WorkAreas& areas) {
    Table& t = openIn(areas, file("crash.DBF"), true, orders());
    for (std::uint32_t recno = 2; recno <= 60; recno += 3) {
      t.goTo(recno);
      t.deleteRecord();
    }
    t.pack();
  });
}

TEST_F(TableCrash, Zap) {
  killDuring([this](WorkAreas& areas) { openIn(areas, file("crash.DBF"), true, orders()).zap(); });
}

TEST_F(TableCrash, Reindex) {
  killDuring([this](WorkAreas& areas) { openIn(areas, file("crash.DBF"), true, orders()).reindex(); });
}

// The length of a table's header, from its bytes 8-9.
std::uint32_t headerLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char bytes[10] = {};
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  return bytes[8] | (bytes[9] << 8u);
}

// Records written over and over by a child killed at random instants (not
// at chosen calls): each write gives every field of a record one letter,
// so a record holding two letters was torn. After each kill the order
// agrees with the records, and every record that lies within one memory
// page is whole. (A record that spans two pages can be cut between them:
// the system checks for a fatal signal before each page it copies. The
// test counts those rounds and starts them again on a new table.)
TEST_F(TableCrash, RecordsWithinAPageAreNeverTornByAKill) {
  constexpr int kFields = 8, kWidth = 250, kRecords = 24, kKills = 120;
  constexpr std::uint32_t kPage = 4096, kRecordLength = 1 + kFields * kWidth;
  FieldList fields;
  for (int f = 0; f < kFields; ++f) fields.push_back({"F" + std::to_string(f), 'C', kWidth, 0});
  const auto fresh = [&] {
    std::filesystem::remove(file("torn.DBF"));
    std::filesystem::remove(file("T.NTX"));
    Table& t = create("torn", fields);
    for (int r = 0; r < kRecords; ++r) {
      ASSERT_TRUE(t.appendBlank());
      for (int f = 0; f < kFields; ++f) t.setField(f, Value(std::string(kWidth, 'A')));
    }
    t.buildOrder({file("T"), "LEFT(F0,5)+LEFT(F7,5)"});
    areas().closeAll();
  };
  fresh();
  const std::vector<std::string> order{file("T.NTX")};
  const std::uint32_t header = headerLength(file("torn.DBF"));
  const auto withinAPage = [&](std::uint32_t recno) {
    const std::uint32_t start = header + (recno - 1) * kRecordLength;
    return start / kPage == (start + kRecordLength - 1) / kPage;
  };

  std::mt19937 random(20261216);
  int tornAcrossPages = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    gm::testing::Signal started;
    gm::testing::ChildProcess child([&] {
      xbase::Context context;
      xbase::ContextScope scope(context);
      Table& table = openIn(context.extension<WorkAreas>(), file("torn.DBF"), false, order);
      started.post();
      for (std::uint32_t write = 0;; ++write) {
        const std::uint32_t recno = 1 + write % kRecords;
        const std::string text(kWidth, static_cast<char>('A' + write % 26));
        table.goTo(recno);
        table.lockRecord(recno);
        for (int f = 0; f < kFields; ++f) table.setField(f, Value(text));
        table.unlockAll();
      }
      return true;
    });
    ASSERT_TRUE(started.wait(60000));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    child.kill();

    Table& check = openIn(areas(), file("torn.DBF"), true, {});
    bool tornAcross = false;
    for (check.first(); check.valid(); check.next()) {
      const std::string whole = std::string(kFields * kWidth, check.field(0).str()[0]);
      std::string held;
      for (int f = 0; f < kFields; ++f) held += check.field(f).str();
      if (held == whole) continue;
      if (withinAPage(check.recno())) ADD_FAILURE() << "record " << check.recno() << " torn";
      else tornAcross = true;
    }
    areas().closeAll();
    if (tornAcross) {  // its keys match neither version: start again
      ++tornAcrossPages;
      fresh();
      continue;
    }
    EXPECT_EQ(testing::tableProblem(areas(), file("torn.DBF"), order), "");
  }
  std::printf("records spanning two pages cut by a kill: %d in %d kills\n", tornAcrossPages, kKills);
}

}  // namespace
}  // namespace gm::table
