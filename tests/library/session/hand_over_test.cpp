#include "library/session/hand_over.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace gm::session {
namespace {

using namespace std::chrono_literals;

// The hand-over read from a pipe whose reading end the environment names;
// the launcher's end stays open when `keepOpen` (a launcher that never
// closes it).
std::optional<HandOver> handedOver(const std::string& data, bool keepOpen = false) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  EXPECT_EQ(::write(fds[1], data.data(), data.size()), static_cast<ssize_t>(data.size()));
  if (!keepOpen) ::close(fds[1]);
  ::setenv(kLauncherDescriptorVariable, std::to_string(fds[0]).c_str(), 1);
  auto result = readHandOver(100ms);
  EXPECT_EQ(std::getenv(kLauncherDescriptorVariable), nullptr);  // read once
  EXPECT_EQ(::close(fds[0]), -1);                                 // and closed
  if (keepOpen) ::close(fds[1]);
  return result;
}

TEST(HandOverTest, IdentifierAndPasswordFromTheLaunchersDescriptor) {
  const auto both = handedOver("JAN\ntajne\n");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->identifier, "JAN");
  EXPECT_EQ(both->password, "tajne");
  EXPECT_FALSE(handedOver("JAN\n"));   // no password: no hand-over
  EXPECT_FALSE(handedOver("JAN"));
  ::unsetenv(kLauncherDescriptorVariable);
  EXPECT_FALSE(readHandOver());  // no launcher
  ::setenv(kLauncherDescriptorVariable, "2", 1);  // not a descriptor a launcher may pass
  EXPECT_FALSE(readHandOver());
  EXPECT_EQ(std::getenv(kLauncherDescriptorVariable), nullptr);
}

TEST(HandOverTest, ALauncherThatKeepsItsEndOpenDoesNotHangTheStart) {
  const auto both = handedOver("JAN\ntajne\n", true);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->password, "tajne");
  EXPECT_FALSE(handedOver("JAN", true));
}

}  // namespace
}  // namespace gm::session
