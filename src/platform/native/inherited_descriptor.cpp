/*
 * Takes a descriptor number out of the environment and drains that descriptor into a string under
 * one overall deadline. The reading function owns the descriptor from its first line, so each way
 * out of it closes it.
 */
#include "platform/native/inherited_descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/native/posix_file.h"
#include "platform/native/secret_wipe.h"

namespace gm::native {

std::optional<int> takeInheritedDescriptor(const char* variable) {
  const char* text = std::getenv(variable);
  if (!text) return std::nullopt;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  // Worked out before unsetenv, since text points into the environment. 0 to 2 are the standard
  // streams; "7x" fails because end stops at the x.
  const bool valid = *text != '\0' && *end == '\0' && fd >= 3 && fd <= 1023;
  ::unsetenv(variable);
  if (!valid) return std::nullopt;
  return static_cast<int>(fd);
}

std::string readAndClose(int descriptor, std::size_t most, std::chrono::milliseconds deadline) {
  using Clock = std::chrono::steady_clock;
  const UniqueFd fd(descriptor);
  const Clock::time_point end = Clock::now() + deadline;
  std::string data;
  // No append can outgrow this, so the string never moves and leaves no unwiped copy behind.
  data.reserve(most);
  std::string buffer(64, '\0');
  const SecretWipe wipeBuffer(buffer);
  while (data.size() < most) {
    // Taken anew on each pass, so many small reads share the one deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd.get(), POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    const ssize_t got = ::read(fd.get(), buffer.data(), std::min(buffer.size(), most - data.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    data.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return data;
}

}  // namespace gm::native
