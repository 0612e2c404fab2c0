// Reads through a file map against reads with pread, with other processes
// writing, appending to and cutting the file; stores into it, whole under
// a kill; and the choice of the file systems whose files are mapped.
#include "platform/native/file_map.h"

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "platform/native/io_seam.h"
#include "platform/native/map_copy.h"
#include "platform/native/os_error.h"
#include "support/child_process.h"
#include "support/fault_seam.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using testing::ChildProcess;
using testing::TempDir;

// Bytes that differ from offset to offset and from salt to salt.
std::string bytesAt(std::uint64_t offset, std::size_t n, char salt) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>((offset + i) * 7 + static_cast<unsigned char>(salt));
  return out;
}

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

class FileMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(File::create(path(), File::Share::Shared, false, file_).ok());
    const std::string first = bytesAt(0, 4 * kPage, 'a');
    ASSERT_TRUE(file_.writeAt(0, first.data(), first.size()).ok());
    map_.attach(file_, true);
    if (!map_.attached()) GTEST_SKIP() << "the temporary directory is not on a local file system";
  }
  std::string path() const { return dir_.file("mapped.dat"); }

  // Another process opens the file and does `change` with it.
  void inAnotherProcess(const std::function<bool(File&)>& change) {
    ChildProcess child([&] {
      File other;
      return File::open(path(), File::Access::ReadWrite, File::Share::Shared, other).ok() && change(other);
    });
    ASSERT_TRUE(child.wait());
  }

  // The map serves the bytes, and they are the bytes pread reads.
  void expectReadAsPread(std::uint64_t offset, std::size_t n) {
    std::string mapped(n, '\0'), read(n, '\0');
    ASSERT_TRUE(map_.read(file_, offset, mapped.data(), n)) << "at " << offset;
    ASSERT_TRUE(file_.readExactAt(offset, read.data(), n).ok());
    EXPECT_EQ(mapped, read) << "at " << offset;
  }

  // Stores a whole store's bytes at the offset; false when declined.
  bool store(std::uint64_t offset, const std::string& bytes) {
    bool stored = false;
    EXPECT_TRUE(map_.store(file_, offset, bytes.data(), stored).ok());
    return stored;
  }

  TempDir dir_;
  File file_;
  FileMap map_;
};

TEST(FileMapFileSystems, OnlyLocalFileSystemsAreMapped) {
  const struct {
    const char* name;
    std::int64_t type;
    bool mapped;
  } cases[] = {
      {"ext4", EXT4_SUPER_MAGIC, true},   {"xfs", XFS_SUPER_MAGIC, true},
      {"btrfs", BTRFS_SUPER_MAGIC, true}, {"tmpfs", TMPFS_MAGIC, true},
      {"nfs", NFS_SUPER_MAGIC, false},    {"smb", SMB_SUPER_MAGIC, false},
      {"cifs", CIFS_SUPER_MAGIC, false},  {"smb2", SMB2_SUPER_MAGIC, false},
      {"fuse", FUSE_SUPER_MAGIC, false},  {"overlay", OVERLAYFS_SUPER_MAGIC, false},
      {"9p", V9FS_MAGIC, false},          {"unknown", 0x12345678, false},
  };
  for (const auto& c : cases) EXPECT_EQ(sharesOnePageCache(c.type), c.mapped) << c.name;
}

TEST_F(FileMapTest, AnotherProcesssWriteIsSeenAtOnce) {
  expectReadAsPread(100, 50);
  const std::string changed = bytesAt(100, 50, 'z');
  inAnotherProcess([&](File& other) { return other.writeAt(100, changed.data(), changed.size()).ok(); });
  std::string mapped(50, '\0');
  ASSERT_TRUE(map_.read(file_, 100, mapped.data(), mapped.size()));
  EXPECT_EQ(mapped, changed);
}

// Appends of another process reach into the map as first made, or beyond
// it (the map grows).
TEST_F(FileMapTest, BytesAppendedAfterTheMapWasMadeAreRead) {
  for (const std::uint64_t end : {std::uint64_t{64} * kPage, std::uint64_t{8} << 20}) {
    SCOPED_TRACE(end);
    std::uint64_t size = 0;
    ASSERT_TRUE(file_.size(size).ok());
    const std::string appended = bytesAt(size, end - size, 'b');
    inAnotherProcess([&](File& other) { return other.writeAt(size, appended.data(), appended.size()).ok(); });
    expectReadAsPread(end - 3 * kPage - 5, 3 * kPage);
    expectReadAsPread(size - 10, 20);
  }
  std::string past(10, '\0');
  EXPECT_FALSE(map_.read(file_, (std::uint64_t{8} << 20) - 5, past.data(), past.size())) << "beyond the end";
}

// Another process cuts the file below what this one mapped: a read of what
// is gone declines (pread then reports the short file), the rest is read.
TEST_F(FileMapTest, BytesCutByAnotherProcessAreDeclined) {
  expectReadAsPread(3 * kPage, 100);
  inAnotherProcess([&](File& other) { return other.truncate(kPage + 10).ok(); });
  std::string gone(100, '\0');
  EXPECT_FALSE(map_.read(file_, 3 * kPage, gone.data(), gone.size()));
  EXPECT_EQ(file_.readExactAt(3 * kPage, gone.data(), gone.size()).osCode, kOsReadFault);
  expectReadAsPread(kPage - 5, 15);
}

// A store, within a page or across two, is what pread and another
// process read at once.
TEST_F(FileMapTest, AStoreIsReadAtOnceByPreadAndAnotherProcess) {
  if (!kWholeStores) GTEST_SKIP() << "no whole stores on this machine";
  for (const std::uint64_t offset : {std::uint64_t{100}, std::uint64_t{2 * kPage - 7}}) {
    SCOPED_TRACE(offset);
    const std::string bytes = bytesAt(offset, kWholeStoreBytes, 's');
    ASSERT_TRUE(store(offset, bytes));
    expectReadAsPread(offset - 3, kWholeStoreBytes + 6);
    inAnotherProcess([&](File& other) {
      std::string read(kWholeStoreBytes, '\0');
      return other.readExactAt(offset, read.data(), read.size()).ok() && read == bytes;
    });
  }
}

// Declined stores store nothing: a map of a file open for reading only,
// bytes past the process's file-size limit, bytes another process cut
// off; a store the seam fails returns the failure.
TEST_F(FileMapTest, StoresThatCannotBeMadeStoreNothing) {
  const std::string bytes = bytesAt(0, kWholeStoreBytes, 'x');
  bool stored = true;
  File reading;
  ASSERT_TRUE(File::open(path(), File::Access::ReadOnly, File::Share::Shared, reading).ok());
  FileMap readOnly;
  readOnly.attach(reading);
  EXPECT_TRUE(readOnly.store(reading, 100, bytes.data(), stored).ok());
  EXPECT_FALSE(stored) << "a map for reading";

  ChildProcess limited([&] {
    const struct rlimit limit{2 * kPage, RLIM_INFINITY};
    FileMap map;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    map.attach(file_, true);
    bool within = false, past = true;
    return map.store(file_, 300, bytes.data(), within).ok() && within &&
           map.store(file_, 2 * kPage - 8, bytes.data(), past).ok() && !past;
  });
  EXPECT_TRUE(limited.wait()) << "bytes past the file-size limit";

  inAnotherProcess([&](File& other) { return other.truncate(kPage + 10).ok(); });
  EXPECT_FALSE(store(3 * kPage, bytes)) << "bytes cut off";
  std::uint64_t size = 0;
  ASSERT_TRUE(file_.size(size).ok());
  EXPECT_EQ(size, kPage + 10);

  testing::FaultSeam seam;
  seam.failCall(IoCall::Write, 1, EIO, "mapped.dat");
  {
    ScopedIoSeam installed(seam);
    EXPECT_EQ(map_.store(file_, 100, bytes.data(), stored).osCode, kOsWriteFault);
  }
  EXPECT_FALSE(stored);
  expectReadAsPread(100, kWholeStoreBytes);
  std::string kept(kWholeStoreBytes, '\0');
  ASSERT_TRUE(file_.readExactAt(100, kept.data(), kept.size()).ok());
  EXPECT_EQ(kept, bytesAt(100, kWholeStoreBytes, 'a'));
}

// A process storing two patterns in turn across a page boundary, killed at
// random instants: each time the file holds one pattern whole.
TEST_F(FileMapTest, AKilledStorerLeavesOnePatternWhole) {
  if (!kWholeStores) GTEST_SKIP() << "no whole stores on this machine";
  const std::uint64_t offset = kPage - kWholeStoreBytes / 2;
  const std::string patterns[] = {std::string(kWholeStoreBytes, 'P'), std::string(kWholeStoreBytes, 'Q')};
  std::mt19937 random(20261218);
  for (int kill = 0; kill < 60; ++kill) {
    SCOPED_TRACE(kill);
    testing::Signal started;
    ChildProcess child([&] {
      for (unsigned n = 0;; ++n) {
        bool stored = false;
        if (!map_.store(file_, offset, patterns[n % 2].data(), stored).ok() || !stored) return false;
        if (n == 0) started.post();
      }
    });
    ASSERT_TRUE(started.wait());
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    child.kill();
    std::string held(kWholeStoreBytes, '\0');
    ASSERT_TRUE(file_.readExactAt(offset, held.data(), held.size()).ok());
    EXPECT_TRUE(held == patterns[0] || held == patterns[1]) << held;
  }
}

TEST(FileMapCheck, AFailedFileSystemCheckLeavesReadsToPread) {
  TempDir dir;
  File file;
  ASSERT_TRUE(File::create(dir.file("t.dat"), File::Share::Shared, false, file).ok());
  ASSERT_TRUE(file.writeAt(0, "abc", 3).ok());
  testing::FaultSeam seam;
  ScopedIoSeam installed(seam);
  seam.failCall(IoCall::Stat, 1, EIO, "t.dat");
  FileMap map;
  map.attach(file);
  EXPECT_FALSE(map.attached());
  char byte = 0;
  EXPECT_FALSE(map.read(file, 0, &byte, 1));
}

}  // namespace
}  // namespace gm::native
