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
// Not thread-safe.
#pragma once

#include <deque>
#include <string_view>

#include "platform/console/backend.h"

namespace gm::console {

class HeadlessBackend final : public Backend {
 public:
  void present(const Screen&) override { ++presents_; }
  std::optional<InputEvent> poll(Timeout timeout) override;
  // The script holds keys typed later, not keys typed already: kept.
  void discardTypedAhead() override {}
  void beep() override { ++beeps_; }

  void push(const InputEvent& event) { script_.push_back(event); }
  void push(int code) { script_.push_back(InputEvent::key(code)); }
  // Each PL852 byte of the text as a key.
  void pushText(std::string_view text);

  bool scriptEmpty() const { return script_.empty(); }
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }

 private:
  std::deque<InputEvent> script_;
  int beeps_ = 0;
  int presents_ = 0;
  int dryEscapes_ = 0;
};

}  // namespace gm::console
