// Whole-file copies: the target gets every byte of a file larger than one
// step of the copy, and a copy that fails (a full disk, a failed read)
// leaves the old target and nothing beside it.
#include "platform/native/file_copy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/fault_seam.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using gm::testing::FaultSeam;
using gm::testing::readFile;
using gm::testing::writeFile;

class FileCopyTest : public ::testing::Test {
 protected:
  FileCopyTest() {
    for (std::size_t i = 0; i < source_.size(); ++i) source_[i] = static_cast<char>('a' + (i * 7 + i / 4099) % 26);
    writeFile(dir_.file("KM.DBF"), source_);
    writeFile(dir_.file("KM.$zm"), "old copy");
  }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_.path()), {}));
  }

  gm::testing::TempDir dir_;
  std::string source_ = std::string(9 << 20, ' ');
};

TEST_F(FileCopyTest, CopiesEveryByte) {
  ASSERT_TRUE(copyFileDurably(dir_.file("KM.DBF"), dir_.file("KM.$zm")).ok());
  EXPECT_TRUE(readFile(dir_.file("KM.$zm")) == source_);
  EXPECT_EQ(entries(), 2u);
}

TEST_F(FileCopyTest, AFailedCopyLeavesTheOldTargetAlone) {
  const struct {
    const char* what;
    native::IoCall call;
    int error;
  } cases[] = {{"full disk", native::IoCall::Write, ENOSPC}, {"read", native::IoCall::Read, EIO}};
  for (const auto& c : cases) {
    FaultSeam seam;
    if (c.call == native::IoCall::Write) {
      seam.fillDiskAfter(5 << 20);
    } else {
      seam.failCall(c.call, 2, c.error, "KM.DBF");
    }
    {
      native::ScopedIoSeam installed(seam);
      EXPECT_FALSE(copyFileDurably(dir_.file("KM.DBF"), dir_.file("KM.$zm")).ok()) << c.what;
    }
    EXPECT_EQ(readFile(dir_.file("KM.$zm")), "old copy") << c.what;
    EXPECT_EQ(entries(), 2u) << c.what;
  }
}

}  // namespace
}  // namespace gm::native
