// The bottom screen row, where the open engine shows its waiting and
// progress messages: a guard that saves the row and puts it back, the
// message writer, a timed wait for a key, and a progress counter that
// refreshes at most 40 times per pass.
//
// Works on the console current for the thread (currentConsole()); without
// one the messages go nowhere and the wait only sleeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/screen.h"

namespace gm::catalogue {

class BottomRowGuard {
 public:
  BottomRowGuard();
  ~BottomRowGuard();
  BottomRowGuard(const BottomRowGuard&) = delete;
  BottomRowGuard& operator=(const BottomRowGuard&) = delete;

 private:
  std::optional<console::SavedRegion> saved_;
};

// Writes the text on the bottom row (the rest of the row blank); the empty
// text clears it.
void showStatus(std::string_view text);

// Waits up to `seconds` for a key (the whole time when none comes); returns
// the key, or 0.
int waitForKey(double seconds);

// Whether the user typed Esc to give up a wait (taken then); other keys
// typed meanwhile stay waiting for the screens that follow.
bool escapeTyped();

// Counts the records of a pass and shows "title: n / total" at the last one
// and every total/40 records (at least every record).
class Progress {
 public:
  Progress(std::string title, std::uint64_t total);
  void step();

 private:
  std::string title_;
  std::uint64_t total_, interval_, done_ = 0;
};

}  // namespace gm::catalogue
