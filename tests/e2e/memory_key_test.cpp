// The session's Ctrl+F10: the header's right end shows the memory figure
// ("<kilobytes>k") instead of the company name, and the company name again
// on the next press.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "entry_session.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

std::string firstRow(const std::string& screen) { return screen.substr(0, screen.find('\n')); }

TEST(MemoryKey, SwitchesTheMemoryFigureOfTheHeader) {
  Installation installation;
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  run.key(kSnapshot);
  run.key(console::key::ctrlF(10));
  run.key(kSnapshot);
  run.key(console::key::ctrlF(10));
  run.key(kSnapshot);
  run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  const std::regex memory("[0-9]+k\\s*$");
  EXPECT_FALSE(std::regex_search(firstRow(run.snapshots()[0]), memory)) << run.snapshots()[0];
  EXPECT_TRUE(std::regex_search(firstRow(run.snapshots()[1]), memory)) << run.snapshots()[1];
  EXPECT_EQ(firstRow(run.snapshots()[2]), firstRow(run.snapshots()[0]));
  EXPECT_TRUE(holds(run.snapshots()[1], "GOSPODARKA MATERIAŁOWA")) << run.snapshots()[1];  // the menu stays
}

}  // namespace
}  // namespace gm::e2e
