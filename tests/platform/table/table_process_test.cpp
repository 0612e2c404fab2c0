// Sharing between real processes (fork): exclusive opens, record, file and
// append locks, appends seen by readers, and a write that cannot be done.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/native/file_map.h"
#include "platform/native/io_seam.h"
#include "platform/native/os_error.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using gm::testing::ChildProcess;
using gm::testing::Signal;
using testing::TableTest;
using xbase::Value;

const FieldList kFields = {{"KOD", 'C', 8, 0}, {"ILE", 'N', 6, 0}};

// A session of its own in a child process: its own context and areas, with
// the table opened afresh (a child must not use the parent's open files:
// they share the parent's locks).
struct ChildSession {
  xbase::Context ctx;
  xbase::ContextScope scope{ctx};
  WorkAreas& areas = ctx.extension<WorkAreas>();
  Table* open(const std::string& path, bool exclusive, const std::string& order = {}) {
    if (!areas.use({path, "", exclusive, false})) return nullptr;
    Table* t = areas.currentTable();
    if (!order.empty()) t->openOrder(order);
    return t;
  }
};

class TableProcesses : public TableTest {
 protected:
  void SetUp() override {
    Table& t = create("shared", kFields);
    for (int i = 1; i <= 5; ++i) add(t, {Value("R" + std::to_string(i)), Value(i)});
    t.createOrder({file("shared"), "KOD"});
    areas().closeAll();
  }
  std::string table() const { return file("shared.dbf"); }
};

TEST_F(TableProcesses, ExclusiveOpenMakesOtherOpensFailWithCode32) {
  Signal opened, release;
  ChildProcess child([&] {
    ChildSession session;
    if (!session.open(table(), true)) return false;
    opened.post();
    return release.wait();
  });
  ASSERT_TRUE(opened.wait());
  try {
    open("shared", false);
    ADD_FAILURE() << "opened a table held exclusively";
  } catch (const xbase::RuntimeError& e) {
    EXPECT_EQ(e.error().genCode, xbase::GenCode::Open);
    EXPECT_EQ(e.error().osCode, 32);
    EXPECT_TRUE(e.error().canDefault);
  }
  // The session's handler defaults it: the open reports failure (and the
  // waiting open would try again).
  int asked = 0;
  ctx_.setErrorHandler([&](xbase::Error& e) {
    ++asked;
    EXPECT_EQ(e.osCode, 32);
    return xbase::ErrorAnswer{xbase::ErrorAnswer::Action::Default, {}};
  });
  EXPECT_FALSE(areas().use({table(), "", false, false}));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(areas().currentTable(), nullptr);
  release.post();
  EXPECT_TRUE(child.wait());
  EXPECT_TRUE(areas().use({table(), "", false, false}));
}

TEST_F(TableProcesses, RecordAndFileLocksExcludeEachOther) {
  Signal recordHeld, parentDone, fileHeld, parentChecked;
  ChildProcess child([&] {
    ChildSession session;
    Table* t = session.open(table(), false);
    if (!t || !t->lockRecord(2)) return false;
    recordHeld.post();
    if (!parentDone.wait()) return false;
    t->unlockAll();
    if (!t->lockFile()) return false;
    fileHeld.post();
    return parentChecked.wait();
  });
  Table& t = open("shared", false);
  ASSERT_TRUE(recordHeld.wait());
  EXPECT_FALSE(t.lockRecord(2));
  EXPECT_TRUE(t.lockRecord(3));
  EXPECT_TRUE(t.lockRecord(4));  // several at once
  EXPECT_FALSE(t.lockFile());
  t.unlockAll();
  parentDone.post();
  ASSERT_TRUE(fileHeld.wait());
  EXPECT_FALSE(t.lockRecord(5));
  EXPECT_FALSE(t.appendBlank()) << "the new record cannot be locked under another's file lock";
  EXPECT_FALSE(t.appendRecord({{0, Value("R6")}})) << "nor written without a lock of its own";
  EXPECT_EQ(t.recordCount(), 5u);
  parentChecked.post();
  EXPECT_TRUE(child.wait());
  EXPECT_TRUE(t.lockFile());
}

TEST_F(TableProcesses, ConcurrentAppendsLoseNoRecord) {
  constexpr int kEach = 300;
  Signal start;
  const auto appender = [&](char prefix) {
    return [&, prefix] {
      ChildSession session;
      Table* t = session.open(table(), false, file("shared"));
      if (!t || !start.wait()) return false;
      for (int i = 0; i < kEach; ++i) {
        if (!t->appendBlank()) return false;
        t->setField(0, Value(std::string(1, prefix) + std::to_string(1000 + i)));
        t->setField(1, Value(i));
        t->unlockAll();
      }
      session.areas.closeAll();
      return true;
    };
  };
  // A third appends records given whole as stored, each kept locked until
  // it lets go of its locks.
  const auto storedAppender = [&] {
    ChildSession session;
    Table* t = session.open(table(), false, file("shared"));
    if (!t || !start.wait()) return false;
    const RecordLayout& layout = t->layout();
    std::string record(static_cast<std::size_t>(layout.recordLength()), ' ');
    for (int i = 0; i < kEach; ++i) {
      const std::string code = "C" + std::to_string(1000 + i), count = std::to_string(i);
      record.replace(static_cast<std::size_t>(layout.offset(0)), code.size(), code);
      record.replace(static_cast<std::size_t>(layout.offset(1) + layout.field(1).width) - count.size(), count.size(),
                     count);
      if (!t->appendStoredRecord(record, true) || t->lockedRecords() != std::vector<std::uint32_t>{t->recno()})
        return false;
      t->unlockAll();
    }
    session.areas.closeAll();
    return true;
  };
  ChildProcess first(appender('A'));
  ChildProcess second(appender('B'));
  ChildProcess third(storedAppender);
  start.post();
  start.post();
  start.post();
  EXPECT_TRUE(first.wait());
  EXPECT_TRUE(second.wait());
  EXPECT_TRUE(third.wait());

  Table& t = open("shared", false);
  EXPECT_EQ(t.recordCount(), 5u + 3 * kEach);
  std::set<std::string> natural;
  for (t.first(); t.valid(); t.next()) natural.insert(t.field(0).str());
  EXPECT_EQ(natural.size(), 5u + 3 * kEach);
  t.openOrder(file("shared"));
  std::vector<std::string> ordered = column(t, 0);
  EXPECT_EQ(ordered.size(), 5u + 3 * kEach);
  EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end()));
}

// Appends that follow one another keep the append lock and write the
// header's count once: every other open that reads the count - another
// area of this process, another process - counts the batch's records, and
// another process's append lands after them.
TEST_F(TableProcesses, ABatchOfAppendsIsCountedByEveryOtherOpen) {
  Table& t = open("shared", false);
  t.openOrder(file("shared"));
  const auto countInHeader = [&t] {
    std::ifstream raw(t.path(), std::ios::binary);
    unsigned char bytes[8] = {};
    raw.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    return std::uint32_t{bytes[4]} | std::uint32_t{bytes[5]} << 8 | std::uint32_t{bytes[6]} << 16 |
           std::uint32_t{bytes[7]} << 24;
  };
  // Appends until one is kept in a batch (on a loaded machine a lease may
  // end between two appends, and the count is written then).
  std::vector<std::string> codes = {"R1      ", "R2      ", "R3      ", "R4      ", "R5      "};
  for (int i = 0; i < 50 && countInHeader() == t.recordCount(); ++i) {
    codes.push_back("B" + std::to_string(10 + i) + "     ");
    ASSERT_TRUE(t.appendRecord({{0, Value(codes.back())}, {1, Value(i)}}));
  }
  const std::uint32_t count = t.recordCount();
  ASSERT_LT(countInHeader(), count) << "no append was kept in a batch";
  areas().select(2);
  Table& other = open("shared", false, "OTHER");
  EXPECT_EQ(other.recordCount(), count);
  other.openOrder(file("shared"));
  EXPECT_TRUE(other.seek(Value(codes.back())));
  EXPECT_EQ(other.recno(), count);
  areas().select(1);
  ASSERT_TRUE(t.appendRecord({{0, Value("B99")}, {1, Value(99)}}));
  codes.push_back("B99     ");
  ChildProcess child([&] {
    ChildSession session;
    Table* seen = session.open(table(), false);
    if (!seen || seen->recordCount() != count + 1) return false;
    seen->openOrder(file("shared"));
    if (!seen->appendBlank() || seen->recno() != count + 2) return false;
    seen->setField(0, Value("C0"));
    seen->unlockAll();
    return true;
  });
  EXPECT_TRUE(child.wait());
  codes.push_back("C0      ");
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(t.recordCount(), count + 2);
  EXPECT_EQ(column(t, 0), codes);
}

// A record given whole as stored becomes the current record with its index
// entry; it stays locked - against other processes too - when asked, and a
// record of another length is refused with nothing written.
TEST_F(TableProcesses, AStoredRecordIsAppendedWholeAndKeptLockedWhenAsked) {
  Table& t = open("shared", false);
  t.openOrder(file("shared"));
  const RecordLayout& layout = t.layout();
  std::string record(static_cast<std::size_t>(layout.recordLength()), ' ');
  record.replace(static_cast<std::size_t>(layout.offset(0)), 2, "A0");
  record.replace(static_cast<std::size_t>(layout.offset(1) + layout.field(1).width) - 2, 2, "42");
  ASSERT_TRUE(t.appendStoredRecord(record, true));
  EXPECT_EQ(t.recno(), 6u);
  EXPECT_EQ(t.lockedRecords(), std::vector<std::uint32_t>{6});
  EXPECT_EQ(t.field(0).str(), "A0      ");
  EXPECT_EQ(t.field(1).num(), 42);
  ChildProcess other([&] {
    ChildSession session;
    Table* seen = session.open(table(), false);
    return seen && seen->recordCount() == 6 && !seen->lockRecord(6);
  });
  EXPECT_TRUE(other.wait());
  t.unlockAll();
  ASSERT_TRUE(t.appendStoredRecord(record));
  EXPECT_TRUE(t.lockedRecords().empty());
  EXPECT_THROW(t.appendStoredRecord(std::string_view(record).substr(1)), xbase::RuntimeError);
  EXPECT_EQ(t.recordCount(), 7u);
  t.first();
  EXPECT_EQ(t.field(0).str(), "A0      ") << "the index has the entry";
}

TEST_F(TableProcesses, ReaderSeesAnotherProcesssAppendAtTheEnd) {
  Table& t = open("shared", false);
  t.last();
  ASSERT_EQ(t.recno(), 5u);
  ChildProcess child([&] {
    ChildSession session;
    Table* other = session.open(table(), false);
    if (!other || !other->appendBlank()) return false;
    other->setField(0, Value("NEW"));
    other->unlockAll();
    return true;
  });
  ASSERT_TRUE(child.wait());
  t.next();
  ASSERT_FALSE(t.eof());
  EXPECT_EQ(t.recno(), 6u);
  EXPECT_EQ(t.field(0).str(), "NEW     ");
}

// On a local file system the records are read from a map of the file: a
// reader that opened the table before another process changed a record and
// appended one reads both without a read call.
TEST_F(TableProcesses, AMappedReaderSeesAnotherProcesssChangeAndAppend) {
  Table& t = open("shared", false);
  {
    native::File probe;
    ASSERT_TRUE(native::File::create(file("probe"), native::File::Share::Shared, false, probe).ok());
    native::FileMap map;
    map.attach(probe);
    if (!map.attached()) GTEST_SKIP() << "the temporary directory is not on a local file system";
  }
  t.goTo(3);
  EXPECT_EQ(t.field(1).num(), 3);
  ChildProcess child([&] {
    ChildSession session;
    Table* other = session.open(table(), false);
    if (!other || !other->lockRecord(3)) return false;
    other->goTo(3);
    other->setField(1, Value(33));
    other->unlockAll();
    if (!other->appendBlank()) return false;
    other->setField(0, Value("R6"));
    other->setField(1, Value(66));
    other->unlockAll();
    return true;
  });
  ASSERT_TRUE(child.wait());
  // A read call of the table would fail the pass.
  gm::testing::FaultSeam seam;
  native::ScopedIoSeam failing(seam);
  seam.failCall(native::IoCall::Read, 1, EIO, "shared", true);
  std::vector<std::pair<std::string, double>> seen;
  for (t.first(); !t.eof(); t.next()) seen.emplace_back(t.field(0).str(), t.field(1).num());
  const std::vector<std::pair<std::string, double>> expected = {
      {"R1      ", 1}, {"R2      ", 2}, {"R3      ", 33}, {"R4      ", 4}, {"R5      ", 5}, {"R6      ", 66}};
  EXPECT_EQ(seen, expected);
}

// Another program cuts the table below the records this reader counts (as
// a withdrawn append does): the reader meets the short file as a read
// error, whether the cut left the end-of-file marker or nothing where the
// record began.
TEST_F(TableProcesses, ARecordCutOffByAnotherProcessIsAReadError) {
  for (const std::uint32_t kept : {4u, 3u}) {
    SCOPED_TRACE(kept);
    SetUp();  // the table whole again
    Table& t = open("shared", false);
    t.goTo(1);
    EXPECT_EQ(t.field(1).num(), 1);
    const RecordLayout layout(kFields);
    const std::uint64_t end = layout.headerLength() + std::uint64_t{kept} * layout.recordLength();
    ChildProcess child([&] {
      native::File other;
      const char marker = 0x1A;
      return native::File::open(t.path(), native::File::Access::ReadWrite, native::File::Share::Shared, other).ok() &&
             other.writeAt(end, &marker, 1).ok() && other.truncate(end + 1).ok();
    });
    ASSERT_TRUE(child.wait());
    t.goTo(5);
    try {
      t.field(0);
      ADD_FAILURE() << "read a record the file no longer holds";
    } catch (const xbase::RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, xbase::GenCode::Read);
      EXPECT_EQ(e.error().osCode, native::kOsReadFault);
    }
    areas().closeAll();
  }
}

// A record held locked is read from what this table read or wrote under
// the lock; once the lock ends, another process's change is seen.
TEST_F(TableProcesses, ARecordIsReadAfreshOnceItsLockEnds) {
  const std::vector<std::pair<const char*, std::function<void(Table&)>>> endings = {
      {"unlockRecord", [](Table& t) { t.unlockRecord(2); }},
      {"unlockAll", [](Table& t) { t.unlockAll(); }},
  };
  for (const auto& [name, endLock] : endings) {
    SCOPED_TRACE(name);
    Table& t = open("shared", false);
    t.goTo(2);
    ASSERT_TRUE(t.lockRecord(2));
    t.setField(1, Value(7));
    ASSERT_TRUE(t.lockRecord(3));
    t.goTo(3);
    t.goTo(2);
    EXPECT_EQ(t.field(1).num(), 7) << "the record as written under the lock";
    t.goTo(3);
    endLock(t);
    ChildProcess child([&] {
      ChildSession session;
      Table* other = session.open(table(), false);
      if (!other) return false;
      other->goTo(2);
      if (!other->lockRecord(2)) return false;
      other->setField(1, Value(99));
      other->unlockAll();
      return true;
    });
    ASSERT_TRUE(child.wait());
    t.goTo(2);
    EXPECT_EQ(t.field(1).num(), 99);
    t.unlockAll();
    areas().closeAll();
  }
}

TEST_F(TableProcesses, AFailedWriteIsAnErrorAndLeavesWholeRecords) {
  ChildProcess child([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ChildSession session;
    Table* t = session.open(table(), true);
    try {
      for (int i = 0; i < 1000; ++i) {
        t->appendBlank();
        t->setField(0, Value("X"));
      }
    } catch (const xbase::RuntimeError& e) {
      return e.error().genCode == xbase::GenCode::Write && e.error().osCode != native::kOsOk;
    }
    return false;
  });
  EXPECT_TRUE(child.wait());
  Table& t = open("shared");
  const std::uint32_t count = t.recordCount();
  EXPECT_GT(count, 5u);
  for (t.first(); t.valid(); t.next()) EXPECT_NE(t.field(0).str()[0], ' ');
}

class RecordingObserver : public LockObserver {
 public:
  void onLockEvent(const LockEvent& e) override {
    events.push_back(std::to_string(static_cast<int>(e.target)) + (e.action == LockEvent::Action::Lock ? "L" : "U") +
                     (e.succeeded ? "+" : "-") + std::to_string(e.recno));
  }
  std::vector<std::string> events;
};

TEST_F(TableProcesses, EveryLockAttemptIsReported) {
  RecordingObserver observer;
  areas().setLockObserver(&observer);
  Table& t = open("shared", false);
  t.lockRecord(2);
  t.lockRecord(2);  // held already: nothing to report
  t.lockFile();     // takes the record lock into it
  t.unlockAll();
  t.appendBlank();
  t.unlockRecord(6);
  // Target: 0 record, 1 file, 2 append.
  EXPECT_EQ(observer.events, (std::vector<std::string>{"0L+2", "1L+0", "0U+2", "1U+0", "2L+6", "0U+6"}));
  areas().setLockObserver(nullptr);
}

// However its lock ended - the record locked last or another one - a
// record can no longer be written, and one still locked can.
TEST_F(TableProcesses, ARecordWhoseLockEndedCannotBeWritten) {
  const auto unlocked = [](Table& t, std::uint32_t recno) {
    t.goTo(recno);
    try {
      t.setField(1, Value(7));
      t.flush();
    } catch (const xbase::RuntimeError& e) {
      return e.error().genCode == xbase::GenCode::Unlocked;
    }
    return false;
  };
  struct Case {
    const char* name;
    std::function<void(Table&)> run;
    std::uint32_t ended;
    std::uint32_t held;  // 0: none
  };
  const std::vector<Case> cases = {
      {"the last one unlocked", [](Table& t) { t.lockRecord(2), t.lockRecord(3), t.unlockRecord(3); }, 3, 2},
      {"an earlier one unlocked", [](Table& t) { t.lockRecord(2), t.lockRecord(3), t.unlockRecord(2); }, 2, 3},
      {"all unlocked", [](Table& t) { t.lockRecord(4), t.unlockAll(); }, 4, 0},
      {"taken into the file lock", [](Table& t) { t.lockRecord(4), t.lockFile(), t.unlockAll(); }, 4, 0},
      {"appended and unlocked", [](Table& t) { t.appendBlank(), t.unlockRecord(6); }, 6, 0},
      {"appended without its lock",
       [](Table& t) { t.appendStoredRecord(" R7           7", false); }, 7, 0},
  };
  Table& t = open("shared", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run(t);
    EXPECT_TRUE(unlocked(t, c.ended));
    if (c.held != 0) {
      t.goTo(c.held);
      t.setField(1, Value(8));
      t.flush();
    }
    t.unlockAll();
  }
}

}  // namespace
}  // namespace gm::table
