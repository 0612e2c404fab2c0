/*
 * Lists running processes and looks up parent ids, with the test program itself and a forked child
 * as the known cases.
 */
#include "platform/native/processes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/codepage/unicode.h"

namespace gm::native {
namespace {

TEST(Processes, ListHoldsThisProgram) {
  const ProcessList list = runningProcesses();
  EXPECT_GE(list.idsAsked, list.readable.size());
  EXPECT_LE(list.idsAsked, kMaxProcessIds);
  const auto self = std::find_if(list.readable.begin(), list.readable.end(),
                                 [](const ProcessEntry& p) { return p.pid == ::getpid(); });
  ASSERT_NE(self, list.readable.end());
  // The list keeps names in code page 852, so the UTF-8 path from /proc is converted before the
  // comparison.
  EXPECT_EQ(self->programFile, codepage::pl852FromUtf8(std::filesystem::read_symlink("/proc/self/exe").string()));
}

TEST(Processes, ParentOfAProcess) {
  EXPECT_EQ(parentPid(::getpid()), ::getppid());
  EXPECT_EQ(parentPid(0), -1);
  EXPECT_EQ(parentPid(-7), -1);

  const pid_t child = ::fork();
  // _exit ends the child without running the exit handlers it inherited from the test program.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  // After waitpid has collected the child, its id names no process, so the answer is -1.
  EXPECT_EQ(parentPid(child), -1);
}

}  // namespace
}  // namespace gm::native
