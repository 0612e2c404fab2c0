// How a long output loop lets the user stop it with Esc: keys already in
// the program's queue are looked at on every call; the terminal itself (a
// system call or two) at most every 50 ms, so a printout of many lines
// costs no extra system call per line and still stops at once.
//
// One watch per loop, on the session's thread, with the console current
// (without one nothing is ever pressed).
#pragma once

#include <chrono>

namespace gm::output {

class EscapeWatch {
 public:
  // True when Esc is the next key; it is taken. Other keys stay waiting.
  bool escapePressed();

 private:
  static constexpr std::chrono::milliseconds kInterval{50};
  std::chrono::steady_clock::time_point lastLook_{};
};

}  // namespace gm::output
