// The hand-over of a logged-in user by a launcher that starts the program
// as its child: the launcher passes an open file descriptor (its number in
// the environment variable GM_LAUNCHER_FD) from which the identifier and the
// password are read, one per line. The password is the real secret: the
// session start tries the login with both given and runs the ordinary login
// when they do not match. Nothing readable from a shared table is accepted
// in its place.
//
// Called once by the program's start-up; the descriptor is closed after
// reading.
#pragma once

#include <optional>
#include <string>

namespace gm::session {

inline constexpr const char* kLauncherDescriptorVariable = "GM_LAUNCHER_FD";

struct HandOver {
  std::string identifier;
  std::string password;
};

// The hand-over from the descriptor named by the environment; none when
// there is none or it is incomplete.
std::optional<HandOver> readHandOver();

}  // namespace gm::session
