// A process killed at random moments of append, replace, pack, zap and
// reindex: after every kill the table opens, its size holds exactly its
// records, and each order reaches every record it should exactly once (the
// journal of a swap completed, a cut append mended, stale entries passed
// over), and no record is left torn. The kills fall at chosen system calls
// (the fault seam), so every run covers the same moments, except where a
// write is to be cut inside the system call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "platform/native/file_map.h"
#include "platform/native/io_seam.h"
#include "platform/native/map_copy.h"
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

// A process appending without pause is killed with SIGKILL while its
// batch keeps the header's count back: the next open counts the records
// the header did not, and every record is whole.
TEST_F(TableCrash, ABatchOfAppendsKilledMidwayLeavesOnlyWholeRecords) {
  constexpr int kKills = 10;
  std::mt19937 random(20261217);
  int cut = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    build();
    gm::testing::Signal started;
    gm::testing::ChildProcess child([&] {
      xbase::Context context;
      xbase::ContextScope scope(context);
      Table& t = openIn(context.extension<WorkAreas>(), file("crash.DBF"), false, orders());
      for (int i = 0;; ++i) {
        t.appendRecord({{0, Value("N" + std::to_string(i))}, {1, Value(100 + i)}, {2, Value("memo")}});
        if (i == 20) started.post();
      }
      return true;
    });
    ASSERT_TRUE(started.wait(60000));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    child.kill();

    std::ifstream raw(file("crash.DBF"), std::ios::binary);
    unsigned char header[12] = {};
    raw.read(reinterpret_cast<char*>(header), sizeof header);
    const std::uint64_t counted = header[4] | header[5] << 8 | header[6] << 16 | std::uint64_t{header[7]} << 24;
    const std::uint64_t end = (header[8] | header[9] << 8) + counted * (header[10] | header[11] << 8) + 1;
    cut += std::filesystem::file_size(file("crash.DBF")) > end ? 1 : 0;
    raw.close();

    EXPECT_EQ(testing::tableProblem(areas(), file("crash.DBF"), orders()), "");
    Table& t = openIn(areas(), file("crash.DBF"), true, {});
    for (t.first(); t.valid(); t.next()) {
      if (t.field(0).str().starts_with(' ') || t.field(2).str() != (t.recno() <= 60 ? "memo " + std::to_string(t.recno()) : "memo"))
        ADD_FAILURE() << "record " << t.recno() << " incomplete";
    }
    areas().closeAll();
  }
  EXPECT_GT(cut, 0) << "no kill fell inside a batch";
}

// A child appends records one after another and is killed right after
// the last append returned, while its batch still keeps the header's count
// back (it stops itself at once, so no thread of it writes the count). An
// open made afterwards - for writing, read-only - and an open made before
// that reads the count again find every record in both orders; where the
// open may write, the header counts them. A record cut short after them
// (written here by hand) is cut off.
TEST_F(TableCrash, RecordsWhoseAppendReturnedOutliveAKillInTheirBatch) {
  constexpr int kAppended = 4;
  enum class Reader { OpenedAfter, ReadOnlyAfter, OpenedBefore };
  const struct {
    Reader reader;
    bool tornRecord;
  } cases[] = {{Reader::OpenedAfter, false}, {Reader::ReadOnlyAfter, false}, {Reader::OpenedBefore, false},
               {Reader::OpenedAfter, true}, {Reader::OpenedBefore, true}};
  const auto headerCount = [this] {
    std::ifstream raw(file("crash.DBF"), std::ios::binary);
    unsigned char bytes[8] = {};
    raw.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    return bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24;
  };
  const auto walk = [](Table& t, int order) {
    t.setOrder(order);
    std::vector<std::string> codes;
    for (t.first(); t.valid(); t.next()) codes.push_back(t.field(0).str());
    return codes;
  };
  std::vector<std::string> inKod, inEvenIle;
  for (int i = 1; i <= 60; ++i) {
    inKod.push_back("K" + std::to_string(1000 - i) + "    ");
    if (i % 2 == 0) inEvenIle.push_back(inKod.back());
  }
  for (int i = 0; i < kAppended; ++i) {
    inKod.push_back("N" + std::to_string(i) + "      ");
    if (i % 2 == 0) inEvenIle.push_back(inKod.back());
  }
  std::sort(inKod.begin(), inKod.end());
  int keptBack = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reader) * 10 + c.tornRecord);
    Table* before = nullptr;
    // On a loaded machine the appends may outlast one lease, and the last
    // one writes the count: such a run is made again.
    for (int attempt = 0; attempt < 20; ++attempt) {
      areas().closeAll();
      build();
      before = c.reader == Reader::OpenedBefore ? &openIn(areas(), file("crash.DBF"), false, orders()) : nullptr;
      gm::testing::Signal appended;
      gm::testing::ChildProcess child([&] {
        xbase::Context context;
        xbase::ContextScope scope(context);
        Table& t = openIn(context.extension<WorkAreas>(), file("crash.DBF"), false, orders());
        for (int i = 0; i < kAppended; ++i)
          t.appendRecord({{0, Value("N" + std::to_string(i))}, {1, Value(2 * (100 + i) - i % 2)}, {2, Value("memo")}});
        appended.post();
        std::raise(SIGSTOP);
        return true;
      });
      ASSERT_TRUE(appended.wait(60000));
      child.kill();
      if (headerCount() < 60 + kAppended) {
        ++keptBack;
        break;
      }
    }
    const std::uint64_t whole = std::filesystem::file_size(file("crash.DBF"));
    if (c.tornRecord) {
      std::fstream raw(file("crash.DBF"), std::ios::binary | std::ios::in | std::ios::out);
      raw.seekp(static_cast<std::streamoff>(whole - 1));  // over the end-of-file marker
      raw << " N9";
    }

    Table& t = before ? *before
                      : c.reader == Reader::ReadOnlyAfter
                          ? (areas().use({file("crash.DBF"), "", false, true}), areas().requireCurrent())
                          : openIn(areas(), file("crash.DBF"), false, {});
    if (!before) {
      for (const std::string& order : orders()) t.openOrder(order);
    }
    EXPECT_EQ(t.recordCount(), 60u + kAppended);
    EXPECT_EQ(walk(t, 1), inKod);
    EXPECT_EQ(walk(t, 2), inEvenIle);
    if (c.reader != Reader::ReadOnlyAfter) {
      EXPECT_EQ(headerCount(), 60 + kAppended);
      EXPECT_EQ(std::filesystem::file_size(file("crash.DBF")), whole) << "the record cut short is cut off";
    }
    areas().closeAll();
    EXPECT_EQ(testing::tableProblem(areas(), file("crash.DBF"), orders(), testing::Entries::Exact), "");
  }
  EXPECT_EQ(keptBack, static_cast<int>(std::size(cases))) << "kills that fell while a batch kept the count back";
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

// A table of records of 2001 bytes (8 fields of 250), each written with
// every field holding one letter, so that a record holding two letters is
// torn. About half of them cross a 4096-byte page boundary of the file.
class TableTornRecords : public TableCrash {
 protected:
  static constexpr int kFields = 8, kWidth = 250;
  static constexpr std::uint32_t kPage = 4096, kRecordLength = 1 + kFields * kWidth;

  // `records` records of letter A; with an order on both ends of the record.
  void fresh(int records) {
    areas().closeAll();
    std::filesystem::remove(file("torn.DBF"));
    std::filesystem::remove(file("T.NTX"));
    FieldList fields;
    for (int f = 0; f < kFields; ++f) fields.push_back({"F" + std::to_string(f), 'C', kWidth, 0});
    Table& t = create("torn", fields);
    for (int r = 0; r < records; ++r) {
      ASSERT_TRUE(t.appendBlank());
      for (int f = 0; f < kFields; ++f) t.setField(f, Value(std::string(kWidth, 'A')));
    }
    t.buildOrder({file("T"), "LEFT(F0,5)+LEFT(F7,5)"});
    areas().closeAll();
  }
  std::vector<std::string> order() const { return {file("T.NTX")}; }
  bool crossesAPage(std::uint32_t recno) const {
    const std::uint32_t start = headerLength(file("torn.DBF")) + (recno - 1) * kRecordLength;
    return start / kPage != (start + kRecordLength - 1) / kPage;
  }
  // Gives every field of the record the letter (the record locked and
  // unlocked around it).
  static void writeLetter(Table& table, std::uint32_t recno, char letter) {
    table.goTo(recno);
    table.lockRecord(recno);
    for (int f = 0; f < kFields; ++f) table.setField(f, Value(std::string(kWidth, letter)));
    table.unlockAll();
  }
  // The letter the current record holds in every field; '?' when torn.
  static char letterOf(Table& table) {
    const std::string first = table.field(0).str();
    for (int f = 0; f < kFields; ++f) {
      if (table.field(f).str() != std::string(kWidth, first[0])) return '?';
    }
    return first[0];
  }
  // The letter of the record in a fresh exclusive open (which puts back
  // what a killed writer left).
  char letterAfterReopen(std::uint32_t recno) {
    Table& t = openIn(areas(), file("torn.DBF"), true, {});
    t.goTo(recno);
    const char letter = letterOf(t);
    areas().closeAll();
    return letter;
  }
};

// Records written over and over by a child killed at random instants (not
// at chosen calls). The system copies a write page by page and checks for
// a fatal signal before each page, so a record that crosses a page
// boundary can be cut between them; after each kill every record - within
// a page or across two - is whole once the table is open again, and the
// order agrees with the records.
TEST_F(TableTornRecords, RecordsAreNeverTornByAKill) {
  constexpr int kRecords = 24, kKills = 120;
  fresh(kRecords);
  int crossing = 0;
  for (std::uint32_t recno = 1; recno <= kRecords; ++recno) crossing += crossesAPage(recno) ? 1 : 0;
  ASSERT_GT(crossing, kRecords / 3);
  ASSERT_LT(crossing, kRecords);

  std::mt19937 random(20261216);
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    gm::testing::Signal started;
    gm::testing::ChildProcess child([&] {
      xbase::Context context;
      xbase::ContextScope scope(context);
      Table& table = openIn(context.extension<WorkAreas>(), file("torn.DBF"), false, order());
      started.post();
      for (std::uint32_t write = 0;; ++write) {
        writeLetter(table, 1 + write % kRecords, static_cast<char>('A' + write % 26));
      }
      return true;
    });
    ASSERT_TRUE(started.wait(60000));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    child.kill();

    Table& check = openIn(areas(), file("torn.DBF"), true, {});
    for (check.first(); check.valid(); check.next()) {
      if (letterOf(check) == '?') ADD_FAILURE() << "record " << check.recno() << " torn";
    }
    areas().closeAll();
    EXPECT_EQ(testing::tableProblem(areas(), file("torn.DBF"), order()), "");
  }
}

// A writer of a record that crosses a page killed just before the record's
// write or just before the journal is cleared after it, or one whose
// record write fails: the table opened again holds the new record, or -
// after the failure, which the writer is told of - the old one.
TEST_F(TableTornRecords, CrossingRecordCutAroundItsWrite) {
  constexpr std::uint32_t kRecno = 2;
  const struct {
    const char* name;
    std::function<void(FaultSeam&)> fault;
    bool killed;
    char expected;
  } cases[] = {
      {"killed after the journal's slot", [](FaultSeam& s) { s.killAfter(native::IoCall::Write, ".$RJ"); }, true, 'B'},
      {"killed after the record", [](FaultSeam& s) { s.killAfter(native::IoCall::Write, "torn.DBF"); }, true, 'B'},
      {"record write fails", [](FaultSeam& s) { s.failCall(native::IoCall::Write, 1, EIO, "torn.DBF"); }, false, 'A'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(3);
    ASSERT_TRUE(crossesAPage(kRecno));
    gm::testing::ChildProcess child([&] {
      xbase::Context context;
      xbase::ContextScope scope(context);
      Table& table = openIn(context.extension<WorkAreas>(), file("torn.DBF"), false, order());
      FaultSeam fault;
      c.fault(fault);
      native::ScopedIoSeam seam(fault);
      try {
        writeLetter(table, kRecno, 'B');
      } catch (const xbase::RuntimeError&) {
        return true;  // the failure is reported
      }
      return false;
    });
    child.wait();
    EXPECT_EQ(child.exitCode(), c.killed ? -SIGKILL : 0);
    EXPECT_EQ(letterAfterReopen(kRecno), c.expected);
    // Nothing is put back later over a newer version.
    writeLetter(openIn(areas(), file("torn.DBF"), true, order()), kRecno, 'C');
    areas().closeAll();
    EXPECT_EQ(letterAfterReopen(kRecno), 'C');
    EXPECT_EQ(testing::tableProblem(areas(), file("torn.DBF"), order()), "");
    EXPECT_FALSE(std::filesystem::exists(file("torn.$RJ"))) << "left by an exclusive open";
  }
}

// Of a record that crosses a page only the bytes that changed are written:
// a change that stays on one side of the boundary goes out in one write
// that no kill can cut, without the journal, and so does a change of a few
// bytes across it (one store into the table's map, on a file system whose
// files are mapped); a longer one on both sides goes through the journal;
// an unchanged record is not written at all. Each reads back whole.
TEST_F(TableTornRecords, OnlyTheChangedBytesOfACrossingRecordAreWritten) {
  constexpr std::uint32_t kRecno = 2;
  fresh(3);
  // Record 2 crosses the first page boundary within its last field (F7).
  const std::uint32_t boundaryInF7 = kPage - headerLength(file("torn.DBF")) - kRecordLength - (1 + 7 * kWidth);
  ASSERT_LT(boundaryInF7, std::uint32_t{kWidth});
  const std::string last = std::string(kWidth - 1, 'A') + 'Z';
  std::string across(kWidth, 'A');
  across.replace(boundaryInF7 - 5, 10, 10, 'Z');
  const bool mapped = native::kWholeStores && [&] {
    native::File table;
    native::FileMap map;
    if (!native::File::open(file("torn.DBF"), native::File::Access::ReadWrite, native::File::Share::Shared, table).ok())
      return false;
    map.attach(table, true);
    return map.attached();
  }();
  const struct {
    const char* name;
    std::vector<std::pair<int, std::string>> fields;
    std::uint64_t tableWrites, journalWrites;
  } cases[] = {
      {"before the boundary", {{0, std::string(kWidth, 'B')}}, 1, 0},
      {"after the boundary", {{7, last}}, 1, 0},
      {"a few bytes across it", {{7, across}}, 1, mapped ? 0u : 2u},
      {"on both sides", {{0, std::string(kWidth, 'B')}, {7, last}}, 1, 2},
      {"nothing changed", {{3, std::string(kWidth, 'A')}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(3);
    ASSERT_TRUE(crossesAPage(kRecno));
    Table& table = openIn(areas(), file("torn.DBF"), false, order());
    FaultSeam counting;
    {
      native::ScopedIoSeam seam(counting);
      table.goTo(kRecno);
      ASSERT_TRUE(table.lockRecord(kRecno));
      for (const auto& [field, text] : c.fields) table.setField(field, Value(text));
      table.unlockAll();
    }
    EXPECT_EQ(counting.calls(native::IoCall::Write, "torn.DBF"), c.tableWrites);
    EXPECT_EQ(counting.calls(native::IoCall::Write, ".$RJ"), c.journalWrites);
    areas().closeAll();
    Table& again = openIn(areas(), file("torn.DBF"), true, {});
    again.goTo(kRecno);
    for (const auto& [field, text] : c.fields) EXPECT_EQ(again.field(field).str(), text);
    EXPECT_EQ(again.field(4).str(), std::string(kWidth, 'A'));
    areas().closeAll();
  }
}

// A process that had the table open while the writer of a crossing record
// was killed reads the record whole and new once it locks it, and builds
// its own change on it.
TEST_F(TableTornRecords, LockingAfterAKilledWriterReadsTheWholeRecord) {
  constexpr std::uint32_t kRecno = 2;
  fresh(3);
  ASSERT_TRUE(crossesAPage(kRecno));
  Table& mine = openIn(areas(), file("torn.DBF"), false, order());
  gm::testing::ChildProcess child([&] {
    xbase::Context context;
    xbase::ContextScope scope(context);
    Table& table = openIn(context.extension<WorkAreas>(), file("torn.DBF"), false, order());
    FaultSeam fault;
    fault.killAfter(native::IoCall::Write, ".$RJ");
    native::ScopedIoSeam seam(fault);
    writeLetter(table, kRecno, 'B');
    return true;
  });
  child.wait();
  ASSERT_EQ(child.exitCode(), -SIGKILL);
  mine.goTo(kRecno);
  ASSERT_TRUE(mine.lockRecord(kRecno));
  EXPECT_EQ(letterOf(mine), 'B');
  mine.setField(0, Value(std::string(kWidth, 'C')));
  mine.unlockAll();
  areas().closeAll();
  Table& again = openIn(areas(), file("torn.DBF"), true, {});
  again.goTo(kRecno);
  EXPECT_EQ(again.field(0).str(), std::string(kWidth, 'C'));
  EXPECT_EQ(again.field(7).str(), std::string(kWidth, 'B'));
  areas().closeAll();
  EXPECT_EQ(testing::tableProblem(areas(), file("torn.DBF"), order()), "");
}

}  // namespace
}  // namespace gm::table
