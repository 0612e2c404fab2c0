// Damaged files give the Corruption error naming the file, never a crash or
// a wrong answer; a failed write gives the Write error and leaves the file
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/resource.h>

#include "ntx_test_support.h"
#include "platform/table/ntx_index.h"
#include "platform/table/ntx_layout.h"
#include "platform/xbase/error.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace gm::table {
namespace {

using native::File;
using namespace testing;

// Little-endian. The top byte is widened before its shift, as it could otherwise run into the sign
// bit of an int. EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::uint32_t readU32(File& file, std::uint64_t offset) {
  unsigned char b[4] = {};
  EXPECT_TRUE(file.readExactAt(offset, b, 4).ok());
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Writes just the low `bytes` bytes, so a two-byte header field can be damaged without touching
// its neighbour.
void writeLe(File& file, std::uint64_t offset, std::uint32_t value, int bytes) {
  unsigned char b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
  ASSERT_TRUE(file.writeAt(offset, b, static_cast<std::size_t>(bytes)).ok());
}

// Where the damage goes, given the file, its root page offset and the
// offset of the first leaf (the first page of a built index).
struct Damage {
  const char* what;
  // Gets the root's offset as it was before the damage. The cases that aim at a leaf ignore it and
  // use the page at kNtxPageSize.
  std::function<void(File&, std::uint32_t root)> apply;
};

// A page starts with a two-byte item count, followed by one two-byte offset per item, counted from
// the start of the page. The slot of item 3 is thus at page + 8. The mask drops the next slot,
// which the four-byte read brings along.
std::uint32_t itemOffset(File& file, std::uint32_t page, int item) {
  return page + (readU32(file, page + 2 + 2 * item) & 0xFFFF);
}

// The header cases write at 0 (signature), 4 (root), 8 (free list), 12 (item size), 14 (key size)
// and 18 (items per page). In an item the child page comes first, the record number at +4 and the
// key after it, so a 10-byte key makes an item of 18 bytes. Root 1500 is not on a page boundary,
// while 4096 * 1024 is on one but lies past the end of the file. The overlap case gives item 1 the
// offset of item 0.
const std::vector<Damage>& damages() {
  static const std::vector<Damage> list = {
      {"bad signature", [](File& f, std::uint32_t) { writeLe(f, 0, 0x1234, 2); }},
      {"key size 0", [](File& f, std::uint32_t) { writeLe(f, 14, 0, 2); }},
      {"key size 300", [](File& f, std::uint32_t) { writeLe(f, 14, 300, 2); }},
      {"item size", [](File& f, std::uint32_t) { writeLe(f, 12, 99, 2); }},
      {"max items beyond the page", [](File& f, std::uint32_t) { writeLe(f, 18, 200, 2); }},
      {"root not a page", [](File& f, std::uint32_t) { writeLe(f, 4, 1500, 4); }},
      {"root outside the file", [](File& f, std::uint32_t) { writeLe(f, 4, 4096 * 1024, 4); }},
      {"free list not a page", [](File& f, std::uint32_t) { writeLe(f, 8, 77, 4); }},
      {"count beyond the page", [](File& f, std::uint32_t root) { writeLe(f, root, 0xFFFF, 2); }},
      {"item offset outside the page", [](File& f, std::uint32_t root) { writeLe(f, root + 2, 5, 2); }},
      {"overlapping items",
       [](File& f, std::uint32_t root) { writeLe(f, root + 4, readU32(f, root + 2) & 0xFFFF, 2); }},
      {"child outside the file",
       [](File& f, std::uint32_t root) { writeLe(f, itemOffset(f, root, 1), 900 * 1024, 4); }},
      {"child is the root (a cycle)",
       [](File& f, std::uint32_t root) { writeLe(f, itemOffset(f, root, 1), root, 4); }},
      {"two branches share a subtree",
       [](File& f, std::uint32_t root) { writeLe(f, itemOffset(f, root, 1), readU32(f, itemOffset(f, root, 0)), 4); }},
      {"leaf with a child",
       [](File& f, std::uint32_t) { writeLe(f, itemOffset(f, kNtxPageSize, 3), 2 * kNtxPageSize, 4); }},
      {"key without a record",
       [](File& f, std::uint32_t) { writeLe(f, itemOffset(f, kNtxPageSize, 0) + 4, 0, 4); }},
  };
  return list;
}

// Every kind of use, until one raises.
void useEverything(const std::string& path) {
  // Damage may show only when the damaged part is used. The two walks reach the pages from both
  // ends, the seeks go down from the root, and the inserts split pages and so need new ones, which
  // brings the free list into play.
  NtxIndex index = NtxIndex::open(path, File::Access::ReadWrite, File::Share::Shared);
  for (bool more = index.goTop(); more; more = index.skip(1)) {
  }
  for (bool more = index.goBottom(); more; more = index.skip(-1)) {
  }
  for (const char* key : {"A", "L", "Z", "a"}) index.seek(key);
  for (int i = 0; i < 200; ++i) index.insert(std::string(10, static_cast<char>('A' + i % 26)), 5000 + i);
}

TEST(NtxDamage, DamagedHeaderOrPageIsACorruptionError) {
  gm::testing::TempDir dir;
  std::mt19937 random(3);
  // At 18 bytes an item, 600 entries need more than ten pages, so the root is a branch with
  // children to damage.
  const std::vector<IndexEntry> entries = randomEntries(random, 600, 10);
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.what);
    const std::string path = dir.file("damaged.ntx");
    // Built again for each case, so that no damage carries over to the next.
    NtxIndex::create(path, characterDefinition(10), entries, File::Share::Shared).close();
    {
      // This block ends the test's own use of the file before the index opens it.
      File file;
      ASSERT_TRUE(File::open(path, File::Access::ReadWrite, File::Share::Unlocked, file).ok());
      damage.apply(file, readU32(file, 4));
    }
    try {
      useEverything(path);
      ADD_FAILURE() << "no error";
    } catch (const xbase::RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, xbase::GenCode::Corruption) << e.error().description;
      EXPECT_EQ(e.error().fileName, path);
      EXPECT_NE(e.error().description.find(path), std::string::npos);
    }
  }
}

TEST(NtxDamage, FailedWriteIsAWriteErrorAndLeavesTheFileAsItWas) {
  gm::testing::TempDir dir;
  const std::string path = dir.file("full.ntx");
  std::mt19937 random(5);
  const std::vector<IndexEntry> entries = randomEntries(random, 400, 40);
  NtxIndex::create(path, characterDefinition(40), entries, File::Share::Shared).close();
  const std::vector<IndexEntry> before = walkNtx(path).entries;

  // The file size limit and the ignored signal hold for a whole process, so they are set in a
  // child and the test process keeps its own.
  gm::testing::ChildProcess child([&] {
    // By default this signal ends a process that writes past its limit. When it is ignored, the
    // write returns an error, which the index must report.
    std::signal(SIGXFSZ, SIG_IGN);
    NtxIndex index = NtxIndex::open(path, File::Access::ReadWrite, File::Share::Shared);
    // The file may not grow: the first change that needs a new page fails.
    rlimit capped{};
    // The current limits are read first so that only the soft one changes. Writes inside the
    // present size still succeed.
    getrlimit(RLIMIT_FSIZE, &capped);
    capped.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(path));
    setrlimit(RLIMIT_FSIZE, &capped);
    try {
      // 5000 items of 48 bytes come to 240,000 bytes, far more than the free room in the pages of
      // a 400-entry index, so some insert must need a new page.
      for (std::uint32_t i = 0; i < 5000; ++i) index.insert(randomKey(random, 40), 10000 + i);
    } catch (const xbase::RuntimeError& e) {
      return e.error().genCode == xbase::GenCode::Write && e.error().osCode != 0;
    }
    // Reached only if no insert raised an error, which fails the test.
    return false;
  });
  ASSERT_TRUE(child.wait());
  const NtxWalk after = walkNtx(path);
  EXPECT_TRUE(after.ordered && after.sameDepthLeaves && after.halfFullPages);
  // The inserts before the failing one are there, and nothing else changed.
  EXPECT_GE(after.entries.size(), before.size());
  // The inserts that succeeded stay in the file, so the old entries are looked up one by one
  // instead of comparing the two lists.
  for (const IndexEntry& e : before)
    EXPECT_TRUE(std::any_of(after.entries.begin(), after.entries.end(),
                            [&](const IndexEntry& a) { return a.recno == e.recno && a.key == e.key; }));
}

}  // namespace
}  // namespace gm::table
