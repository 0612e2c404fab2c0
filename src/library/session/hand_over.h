// The hand-over of a logged-in user by a launcher that starts the program
// as its child: the launcher passes an open file descriptor (its number in
// the environment variable GM_LAUNCHER_FD) from which the identifier and the
// password are read, one per line. The password is the real secret: the
// session start tries the login with both given and runs the ordinary login
// when they do not match. Nothing readable from a shared table is accepted
// in its place.
//
// Called once by the program's start-up; the descriptor is read with a
// deadline (a launcher that keeps its end open cannot hang the start) and
// closed after reading. The caller wipes the password once it is used
// (native/secret_wipe.h).
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace gm::session {

inline constexpr const char* kLauncherDescriptorVariable = "GM_LAUNCHER_FD";
inline constexpr std::chrono::milliseconds kHandOverDeadline{2000};

struct HandOver {
  std::string identifier;
  std::string password;
};

// The hand-over from the descriptor named by the environment; none when
// there is none or it is incomplete when the data end or the deadline
// passes.
std::optional<HandOver> readHandOver(std::chrono::milliseconds deadline = kHandOverDeadline);

}  // namespace gm::session
