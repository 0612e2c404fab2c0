// Turns the bytes a terminal sends into console input events: control
// bytes, UTF-8 characters (as PL852 codes), the escape sequences of xterm,
// tmux and the Linux console for cursor, editing and function keys with
// Shift, Ctrl and Alt, Alt+key as Esc followed by the key, and mouse
// reports in the X10 and SGR forms.
//
// Sequences are looked up in tables, so the decoder runs
// without a terminal and tests feed it byte strings. Double clicks are not
// detected here (they need a clock; see the terminal back end).
//
// Conventions: the Backspace key sends DEL (0x7F) and gives Backspace (8);
// the byte 0x08 is what terminals send for Ctrl+Backspace and gives 127.
// A lone Esc cannot be told from the start of a sequence until the input
// pauses: the caller calls flushPartial() when no byte follows in time.
//
// One decoder per input stream; not thread-safe.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/input_event.h"

namespace gm::console {

class KeyDecoder {
 public:
  void feed(std::string_view bytes);
  // The next decoded event, or nullopt while none is complete.
  std::optional<InputEvent> next();
  // Whether the bytes of an unfinished sequence are waiting.
  bool hasPartial() const { return !pending_.empty(); }
  // Takes the waiting bytes as they are: a leading Esc becomes the Esc key.
  void flushPartial();

 private:
  void decode(bool force);

  std::string pending_;
  std::deque<InputEvent> ready_;
  int lastMouseButton_ = 0;  // for X10 release reports, which do not name the button
};

}  // namespace gm::console
