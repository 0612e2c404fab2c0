// The session's Ctrl+P: nothing before the login; after it the print files
// of the current folder, one of them opened in the viewer and closed again,
// and the main menu back.
#include <gtest/gtest.h>

#include <filesystem>

#include "entry_session.h"
#include "support/file_contents.h"
#include "support/settings_dir_scope.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
constexpr int kCtrlP = 16;

TEST(PrintFilesKey, ShowsThePrintFilesAfterTheLogin) {
  Installation installation;
  // A settings store of its own: other programs' tests log in and out in
  // the shared one meanwhile.
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  testing::writeFile((std::filesystem::path(installation.root()) / "RAP1.PRN").string(), "DATA 24.11.05\r\nlinia 2\r\n");
  ProgramRun run(installation);
  run.key(kCtrlP);  // in the identifier dialog: nothing
  run.key(kSnapshot);
  run.login("ADMIN", installation.password("ADMIN"));
  run.key(kCtrlP);
  run.key(kSnapshot);  // the list
  run.key(Enter);
  run.key(Enter);         // "Przeglądaj"
  run.key(kSnapshot);  // the viewer
  run.key(Esc);           // out of the viewer: the list again
  run.key(Esc);           // out of the list: the menu
  run.key(kSnapshot);
  run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 4u);
  EXPECT_FALSE(holds(run.snapshots()[0], "RAP1.PRN"));
  EXPECT_TRUE(holds(run.snapshots()[1], "Wybierz zbiór:"));
  EXPECT_TRUE(holds(run.snapshots()[1], "RAP1.PRN         24B "));
  EXPECT_TRUE(holds(run.snapshots()[2], "Przeglądanie zbioru: RAP1.PRN"));
  EXPECT_TRUE(holds(run.snapshots()[2], "linia 2"));
  EXPECT_TRUE(holds(run.snapshots()[3], "GOSPODARKA MATERIAŁOWA 8.50"));
}

}  // namespace
}  // namespace gm::e2e
