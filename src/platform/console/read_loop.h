// Reading a form: the Gets are entered in turn (READ). Up, Shift+Tab go to
// the previous field; Down, Tab, Enter to the next (Enter on the last one
// ends the form); Ctrl+Home to the first; PgUp, PgDn and Ctrl+W end the
// form accepting it; Esc (when the console's escape switch is on) ends it
// undoing the current field. Ins toggles insert mode and the cursor shape.
// Up on the first field and Down on the last stay there unless the
// console's exit-at-edges switch is on. A field whose `when` refuses it is
// passed over in the direction of travel; `valid` keeps the cursor in a
// field until it agrees. Typing past a field's end leaves it unless the
// confirm switch is on.
//
// The caller's key hook sees every key first (after bound keys have run
// their routines) and may take it, end the field, jump to another field or
// end the read through the ReadState; the screen kit adds its buttons and
// lists that way. Reads nest (a hook may read another form).
//
// Needs the console (its keyboard, current window and switches); the Gets
// must outlive the call.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/console/get.h"

namespace gm::console {

class Console;

class ReadState {
 public:
  explicit ReadState(std::span<Get* const> gets) : gets_(gets) {}

  std::span<Get* const> gets() const { return gets_; }
  // The field being read, 1-based; 0 before the first.
  int activeIndex() const { return active_; }
  Get* active() const { return active_ > 0 ? gets_[active_ - 1] : nullptr; }
  // Whether any field wrote its variable.
  bool updated() const { return updated_; }

  // Leaves the current field for field n (1-based).
  void jumpTo(int n);
  // Ends the read as Esc does, without undoing the field.
  void kill();

 private:
  friend class FormReader;
  std::span<Get* const> gets_;
  int active_ = 0;
  int jump_ = 0;
  bool killed_ = false;
  bool updated_ = false;
};

struct ReadResult {
  bool updated = false;  // some field wrote its variable
  int lastKey = 0;       // the key that ended the read
  int activeIndex = 0;   // 1-based field that was active when it ended
  GetExit exit = GetExit::None;
};

// Returns true when it took the key.
using ReadKeyHook = std::function<bool(ReadState& state, Get& get, int key)>;

// Runs before the first field is entered, with the read's state (so that
// a key bound elsewhere, pressed first, finds the read in hand).
using ReadStartHook = std::function<void(ReadState& state)>;

ReadResult readGets(Console& console, std::span<Get* const> gets, const ReadKeyHook& hook = {},
                    const ReadStartHook& started = {});
ReadResult readGets(Console& console, std::vector<Get>& gets, const ReadKeyHook& hook = {});

}  // namespace gm::console
