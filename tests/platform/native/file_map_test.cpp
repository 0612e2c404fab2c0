// Reads through a file map against reads with pread, with other processes
// writing, appending to and cutting the file, and the choice of the file
// systems whose files are mapped.
#include "platform/native/file_map.h"

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/native/io_seam.h"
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
    map_.attach(file_);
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
