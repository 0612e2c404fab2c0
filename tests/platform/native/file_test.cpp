/*
 * Tests File, the layer that reads and writes at explicit offsets, opens under share modes and
 * locks byte ranges, and then the file name helpers that match names without regard to case.
 * Sharing and locks are checked from a child process that opens the file for itself. Where the
 * order between the two processes matters, signals fix it.
 */
#include "platform/native/file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using testing::ChildProcess;
using testing::Signal;
using testing::TempDir;

// The file need not be new, since false is passed for the must-not-exist flag. When a caller
// ignores the returned File, it is destroyed at the end of that statement.
File createFile(const std::string& path, File::Share share = File::Share::Shared) {
  File f;
  EXPECT_TRUE(File::create(path, share, false, f).ok());
  return f;
}

TEST(File, WriteReadAndShortReadReported) {
  TempDir dir;
  File f = createFile(dir.file("a.dat"));
  ASSERT_TRUE(f.writeAt(0, "hello", 5).ok());
  char buf[8] = {};
  EXPECT_TRUE(f.readExactAt(1, buf, 4).ok());
  EXPECT_EQ(std::string(buf, 4), "ello");
  // Two of the four bytes wanted lie past the end. An exact read reports this as a fault, not as a
  // short count.
  const IoStatus past = f.readExactAt(3, buf, 4);
  EXPECT_EQ(past.osCode, kOsReadFault);
  std::uint64_t size = 0;
  ASSERT_TRUE(f.size(size).ok());
  EXPECT_EQ(size, 5u);
}

TEST(File, CreateMustNotExistRefusesExistingName) {
  TempDir dir;
  createFile(dir.file("x.tmp"));
  File second;
  EXPECT_EQ(File::create(dir.file("x.tmp"), File::Share::Shared, true, second).osCode, kOsFileExists);
}

TEST(File, ExclusiveOpenElsewhereGivesSharingViolation) {
  TempDir dir;
  createFile(dir.file("t.dbf")).close();
  Signal opened, done;
  ChildProcess child([&] {
    File f;
    if (!File::open(dir.file("t.dbf"), File::Access::ReadWrite, File::Share::Exclusive, f).ok()) return false;
    opened.post();
    // Keeps f open, and so the exclusive share in force, until the parent has tried its own open.
    return done.wait();
  });
  // Without this wait the parent could open the file before the child holds it.
  ASSERT_TRUE(opened.wait());
  File mine;
  EXPECT_EQ(File::open(dir.file("t.dbf"), File::Access::ReadWrite, File::Share::Shared, mine).osCode,
            kOsSharingViolation);
  done.post();
  EXPECT_TRUE(child.wait());
  EXPECT_TRUE(File::open(dir.file("t.dbf"), File::Access::ReadWrite, File::Share::Exclusive, mine).ok());
}

TEST(File, ByteLocksExcludeOtherProcessesAndSurviveClosingAnotherDescriptor) {
  TempDir dir;
  File f = createFile(dir.file("t.dbf"));
  // The file is empty, so the locked byte lies far beyond its end. A lock needs no data under it.
  ASSERT_TRUE(f.tryLock(1000000005, 1, File::LockKind::Write).ok());
  // Closing another descriptor of the same file must not drop the lock.
  createFile(dir.file("other"));
  {
    // Closes at the end of this block. Classic POSIX record locks are dropped when the process
    // closes any descriptor of the file, so this is the case to guard.
    File again;
    ASSERT_TRUE(File::open(dir.file("t.dbf"), File::Access::ReadOnly, File::Share::Shared, again).ok());
  }
  ChildProcess child([&] {
    File g;
    if (!File::open(dir.file("t.dbf"), File::Access::ReadWrite, File::Share::Shared, g).ok()) return false;
    // The same byte is refused while its neighbour is free, so the lock covers exactly the one
    // byte asked for.
    const bool sameBlocked = g.tryLock(1000000005, 1, File::LockKind::Write).osCode == kOsLockViolation;
    const bool otherFree = g.tryLock(1000000006, 1, File::LockKind::Write).ok();
    return sameBlocked && otherFree;
  });
  EXPECT_TRUE(child.wait());
  ASSERT_TRUE(f.unlock(1000000005, 1).ok());
  ChildProcess after([&] {
    File g;
    return File::open(dir.file("t.dbf"), File::Access::ReadWrite, File::Share::Shared, g).ok() &&
           g.tryLock(1000000005, 1, File::LockKind::Write).ok();
  });
  EXPECT_TRUE(after.wait());
}

TEST(FileNames, FoundWithoutRegardToCase) {
  TempDir dir;
  createFile(dir.file("ROB1.dbf"));
  EXPECT_EQ(resolveCaseInsensitive(dir.file("rob1.DBF")), dir.file("ROB1.dbf"));
  EXPECT_EQ(resolveCaseInsensitive(dir.file("new.dbf")), dir.file("new.dbf"));
  EXPECT_TRUE(fileExists(dir.file("Rob1.Dbf")));
  // The dot in the directory b.c does not count as the start of an extension, so .NTX is added and
  // nothing is cut.
  EXPECT_EQ(withExtension("/a/b.c/ROB1", ".NTX"), "/a/b.c/ROB1.NTX");
  EXPECT_EQ(withExtension("ROB1.DBF", ".NTX"), "ROB1.NTX");
  EXPECT_TRUE(removeFile(dir.file("rob1.dbf")));
  EXPECT_FALSE(fileExists(dir.file("ROB1.dbf")));
}

TEST(FileNames, EveryComponentIsMatchedAndTheUnmatchedRestKept) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("Dane/Firma1"));
  createFile(dir.file("Dane/Firma1/kc.DBF"));
  EXPECT_EQ(resolveCaseInsensitive(dir.file("DANE/FIRMA1/KC.DBF")), dir.file("Dane/Firma1/kc.DBF"));
  // The . and .. parts stay in the result as written, while the names around them take their
  // spelling on disk.
  EXPECT_EQ(resolveCaseInsensitive(dir.file("dane/./FIRMA1/../Firma1/NEW.NTX")), dir.file("Dane/./Firma1/../Firma1/NEW.NTX"));
  // Nothing matches FIRMA2, so it and everything after it keep the given spelling.
  EXPECT_EQ(resolveCaseInsensitive(dir.file("DANE/FIRMA2/KC.DBF")), dir.file("Dane/FIRMA2/KC.DBF"));
  EXPECT_EQ(resolveCaseInsensitive(dir.file("DANE/FIRMA1/")), dir.file("Dane/Firma1/"));
}

}  // namespace
}  // namespace gm::native
