#include "library/session/hand_over.h"

#include <unistd.h>

#include <cstdlib>

namespace gm::session {

namespace {

constexpr std::size_t kMostBytes = 256;

std::optional<int> launcherDescriptor() {
  const char* text = std::getenv(kLauncherDescriptorVariable);
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  if (*end != '\0' || fd < 3 || fd > 1023) return std::nullopt;
  return static_cast<int>(fd);
}

}  // namespace

std::optional<HandOver> readHandOver() {
  const auto fd = launcherDescriptor();
  if (!fd) return std::nullopt;
  std::string data;
  char buffer[64];
  ssize_t got = 0;
  while (data.size() < kMostBytes && (got = ::read(*fd, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<std::size_t>(got));
  ::close(*fd);
  ::unsetenv(kLauncherDescriptorVariable);
  const auto lineEnd = data.find('\n');
  if (lineEnd == std::string::npos) return std::nullopt;
  HandOver handOver{data.substr(0, lineEnd), data.substr(lineEnd + 1)};
  if (const auto end = handOver.password.find('\n'); end != std::string::npos) handOver.password.resize(end);
  if (handOver.identifier.empty() || handOver.password.empty()) return std::nullopt;
  return handOver;
}

}  // namespace gm::session
