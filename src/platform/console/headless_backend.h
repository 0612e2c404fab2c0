// The headless back end: no terminal; the screen stays in memory (tests read
// it through Screen::dump() and Screen::at()) and input comes from a key
// script filled by the test or by a keystroke replay.
//
// When the script has run dry, a wait without a time limit gets Esc, so a
// form or a list under test always ends; a timed wait or a look-ahead gets
// nothing. A script that keeps running dry (a loop that ignores Esc) makes
// the back end throw std::logic_error after 1000 such Escs instead of
// hanging the test.
//
// A script may hold markers besides keys: the program never reads a
// marker. When a wait that may block (no time limit, or one above zero)
// comes to a marker, the back end runs the marker routine - a test's
// snapshot of the screen, say - and reads on; a look-ahead stops at a
// marker as at the end of the script.
//
// Not thread-safe.
#pragma once

#include <climits>
#include <deque>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/console/backend.h"

namespace gm::console {

class HeadlessBackend final : public Backend {
 public:
  // The code of a marker in the script; no key has it.
  static constexpr int kMarker = INT_MIN;

  void present(const Screen& screen) override {
    ++presents_;
    if (presentRoutine_) presentRoutine_(screen);
  }
  std::optional<InputEvent> poll(Timeout timeout) override;
  // The script holds keys typed later, not keys typed already: kept.
  void discardTypedAhead() override {}
  void beep() override { ++beeps_; }

  void push(const InputEvent& event) { script_.push_back(event); }
  // A key, or a marker when `code` is kMarker.
  void push(int code) { script_.push_back(InputEvent::key(code)); }
  // What runs at each marker (nothing when empty).
  void onMarker(std::function<void()> routine) { markerRoutine_ = std::move(routine); }
  // What runs at each present, with the screen shown (nothing when empty).
  void onPresent(std::function<void(const Screen&)> routine) { presentRoutine_ = std::move(routine); }
  // Each PL852 byte of the text as a key.
  void pushText(std::string_view text);

  bool scriptEmpty() const { return script_.empty(); }
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }

 private:
  std::deque<InputEvent> script_;
  std::function<void()> markerRoutine_;
  std::function<void(const Screen&)> presentRoutine_;
  int beeps_ = 0;
  int presents_ = 0;
  int dryEscapes_ = 0;
};

}  // namespace gm::console
