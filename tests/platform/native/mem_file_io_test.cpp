/*
 * Saves memory variables to a file and restores them, checking name masks and what a failed
 * restore leaves behind. Variables go from the current context through saveMemFile into a
 * temporary directory, and restoreMemFile puts them into whichever context is current at that
 * moment. The second test cuts the saved file short and expects the variables in memory to stay as
 * they were.
 */
#include "platform/native/mem_file_io.h"


#include <gtest/gtest.h>

#include "platform/native/file_names.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::native {
namespace {

using xbase::NameFilter;
using xbase::RestoreMode;
using xbase::Value;

class MemFileIoTest : public ::testing::Test {
 protected:

  testing::TempDir dir;
  xbase::Context ctx;
  // Members are built in order of declaration, so ctx has to stand before the scope and the
  // reference that use it.
  xbase::ContextScope scope{ctx};
  xbase::MemvarStore& vars = ctx.memvars;
};

TEST_F(MemFileIoTest, SavesAndRestoresByMask) {
  vars.declarePublic("Z_FIL11", Value(".and.mag='01'"));
  vars.declarePublic("Z_FILB1", Value("x"));
  vars.declarePublic("MEMKM", Value(true));
  ASSERT_TRUE(saveMemFile(dir.file("wygm"), {"z_fil*", NameFilter::Use::Include}));
  // Saved as "wygm", the file is found as WYGM.MEM: the extension is added and letter case does
  // not matter.
  EXPECT_TRUE(fileExists(dir.file("WYGM.MEM")));

  xbase::Context fresh;
  xbase::ContextScope freshScope(fresh);
  fresh.memvars.declarePublic("Z_FIL11", Value("old"));
  // The save mask left MEMKM out of the file, and "*B1" now drops Z_FILB1, so just Z_FIL11 arrives
  // and replaces "old".
  ASSERT_TRUE(restoreMemFile(dir.file("WYGM.mem"), RestoreMode::Additive, {"*B1", NameFilter::Use::Exclude}));
  EXPECT_EQ(fresh.memvars.find("Z_FIL11")->str(), ".and.mag='01'");
  EXPECT_FALSE(fresh.memvars.exists("Z_FILB1"));
  EXPECT_FALSE(fresh.memvars.exists("MEMKM"));
}

TEST_F(MemFileIoTest, DamagedOrMissingFilesChangeNothing) {
  vars.declarePublic("MKCWAL0", Value("PLN"));
  vars.declarePublic("MKCMC", Value("2405"));
  const std::string path = dir.file("kcmem.mem");
  ASSERT_TRUE(saveMemFile(path));
  const std::string good = gm::testing::readFile(path);
  // EUR differs from the PLN in the file, so a restore that got part of the way would show.
  vars.assign("MKCWAL0", Value("EUR"));
  for (const std::string& bad : {good.substr(0, good.size() - 1), good.substr(0, 40), good.substr(0, 32 + 5)}) {
    gm::testing::writeFile(path, bad);
    try {
      // ReleaseFirst gives up the present variables for those in the file, so damage has to be
      // found before the first one is released.
      restoreMemFile(path, RestoreMode::ReleaseFirst);
      ADD_FAILURE() << "accepted " << bad.size() << " bytes";
    } catch (const xbase::RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, xbase::GenCode::Corruption);
    }
    EXPECT_EQ(vars.find("MKCWAL0")->str(), "EUR");
    EXPECT_EQ(vars.find("MKCMC")->str(), "2405");
  }
  try {
    restoreMemFile(dir.file("absent"));
    ADD_FAILURE();
  } catch (const xbase::RuntimeError& e) {
    EXPECT_EQ(e.error().genCode, xbase::GenCode::Open);
    EXPECT_EQ(e.error().osCode, 2);
  }
  // With a handler that answers Default, the same failures come back as false instead of as a
  // RuntimeError.
  ctx.setErrorHandler([](xbase::Error&) { return xbase::ErrorAnswer{xbase::ErrorAnswer::Action::Default, {}}; });
  EXPECT_FALSE(restoreMemFile(dir.file("absent")));
  EXPECT_FALSE(saveMemFile(dir.file("no_dir/x.mem")));
  EXPECT_EQ(vars.find("MKCWAL0")->str(), "EUR");
}

}  // namespace
}  // namespace gm::native
