/*
 * Runs two sessions of one user against the same installation directory and ends only the first.
 * start enters a session in the list of running ones and in the month's log, while end removes it
 * from the list and completes its log line. Program, process number and start time tell the
 * sessions apart.
 */
#include "library/session/session_log.h"

#include <gtest/gtest.h>


#include "platform/xbase/context.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::session {
namespace {

using gm::testing::readFile;

TEST(SessionLogTest, TwoSessionsOfOneUserEndIndependently) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  testing::TempDir install;
  SessionLog first({install.path(), "/opt/gm", "MAGAZYN", 100, "2024.11.05 08:00:00"});
  SessionLog second({install.path(), "/opt/gm", "RAPORTY:MAGAZYN", 200, "2024.11.05 09:00:00"});
  ASSERT_TRUE(first.start("JAN", "202411"));
  ASSERT_TRUE(second.start("JAN", "202411"));
  ASSERT_TRUE(first.end("JAN", "2024.11.05 10:00:00"));

  const std::string running = readFile(install.file(kRunningSessionsFile));
  // The ended session must leave the list without taking the other one with it.
  EXPECT_EQ(running.find("100-2024.11.05 08:00:00"), std::string::npos);
  EXPECT_NE(running.find("[/opt/gm*RAPORTY:MAGAZYN]"), std::string::npos);
  EXPECT_NE(running.find("200-2024.11.05 09:00:00=JAN"), std::string::npos);

  const std::string month = readFile(monthlyLogFile(install.path(), "202411"));
  EXPECT_NE(month.find("[JAN]"), std::string::npos);
  EXPECT_NE(month.find("/opt/gm*MAGAZYN*100=Login-2024.11.05 08:00:00-Logout-2024.11.05 10:00:00"), std::string::npos);
  EXPECT_NE(month.find("/opt/gm*RAPORTY:MAGAZYN*200=Login-2024.11.05 09:00:00"), std::string::npos);
  // The second session is still running, so its line has a login and no logout yet.
  EXPECT_EQ(month.find("09:00:00-Logout"), std::string::npos);
}

}  // namespace
}  // namespace gm::session
