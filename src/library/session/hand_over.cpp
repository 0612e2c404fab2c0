/*
 * Reads an identifier and a password from an inherited descriptor and returns them only when both
 * are non-empty.
 */
#include "library/session/hand_over.h"

#include "platform/native/inherited_descriptor.h"
#include "platform/native/secret_wipe.h"

namespace gm::session {

namespace {

constexpr std::size_t kMostBytes = 256;

}  // namespace

std::optional<HandOver> readHandOver(std::chrono::milliseconds deadline) {
  const auto fd = native::takeInheritedDescriptor(kLauncherDescriptorVariable);
  if (!fd) return std::nullopt;
  std::string data = native::readAndClose(*fd, kMostBytes, deadline);
  const native::SecretWipe wipeData(data);
  const auto lineEnd = data.find('\n');
  if (lineEnd == std::string::npos) return std::nullopt;
  const auto passwordEnd = data.find('\n', lineEnd + 1);
  // A password without a final line end runs to the end of the data. For "jan\nabc\n" the line
  // ends are at 3 and 7, so its length is 7 - 3 - 1 = 3.
  HandOver handOver{data.substr(0, lineEnd),
                    data.substr(lineEnd + 1, passwordEnd == std::string::npos ? std::string::npos : passwordEnd - lineEnd - 1)};
  if (handOver.identifier.empty() || handOver.password.empty()) {
    // The guard above covers only the read buffer; this copy never reaches the caller, so it is
    // wiped here.
    native::wipeSecret(handOver.password);
    return std::nullopt;
  }
  return handOver;
}

}  // namespace gm::session
