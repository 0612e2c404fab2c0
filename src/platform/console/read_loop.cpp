/*
 * Runs a form as a loop over field positions. settle picks the next field from how the last one
 * was left, enter asks whether it may be read, and readField feeds it keys until leave lets it go.
 * ReadState carries what hooks and the loop share: the active field, a pending jump, and the
 * killed and updated flags. Movement is requested by setting a field's exit state, which the loop
 * then acts on.
 */
#include "platform/console/read_loop.h"

#include <utility>

#include "platform/console/console.h"
#include "platform/console/keys.h"

namespace gm::console {

void ReadState::jumpTo(int n) {
  if (n < 1 || n > static_cast<int>(gets_.size())) return;
  jump_ = n;
  // Ends the current field through the normal checks; an exit already set is kept.
  if (Get* get = active(); get != nullptr && get->exit() == GetExit::None) get->setExit(GetExit::Enter);
}

void ReadState::kill() {
  killed_ = true;
  // Escape makes leave return at once, so the typed value is not written and `valid` is not asked.
  if (Get* get = active(); get != nullptr) get->setExit(GetExit::Escape);
}

class FormReader {
 public:
  FormReader(Console& console, ReadState& state, const ReadKeyHook& hook)
      : console_(console), state_(state), hook_(hook) {}

  ReadResult run() {
    const CursorShape shapeBefore = console_.screen().cursorShape();
    for (Get* get : state_.gets_) get->display(console_.window(), console_.colors());
    int pos = settle(0);
    while (pos != 0) {
      // Set before enter, so that code run by `when` already finds this field active. It is not
      // cleared at the end, and the result reports it.
      state_.active_ = pos;
      Get& get = *state_.gets_[pos - 1];
      if (enter(get)) readField(get);
      if (state_.killed_) break;
      // exchange clears the jump so that it works once. A jump bypasses settle, so if its target
      // refuses entry, the search goes on in the direction left in lastExit_.
      pos = state_.jump_ != 0 ? std::exchange(state_.jump_, 0) : settle(pos);
    }
    console_.screen().setCursorShape(shapeBefore);
    const Get* last = state_.active();
    return ReadResult{state_.updated_, console_.keyboard().lastKey(), state_.active_,
                      last != nullptr ? last->exit() : GetExit::None};
  }

 private:
  int count() const { return static_cast<int>(state_.gets_.size()); }

  // The next field after `pos` by its exit state (0: the read ends).
  int settle(int pos) {
    // Position 0 counts as left downwards, which leads to field 1.
    GetExit exit = pos == 0 ? GetExit::Down : state_.gets_[pos - 1]->exit();
    if (exit == GetExit::Escape || exit == GetExit::Write) return 0;
    if (exit != GetExit::Refused) {
      lastPos_ = pos;
      bumpTop_ = bumpBottom_ = false;
    } else {
      // A refused field keeps the direction of travel: Up from field 3 past a refusing field 2
      // goes on to field 1.
      exit = lastExit_;
    }
    switch (exit) {
      case GetExit::Up: --pos; break;
      // The jump to an end turns the direction inwards, so that a refusing end field is passed
      // over towards the middle.
      case GetExit::Top: pos = 1; bumpTop_ = true; exit = GetExit::Down; break;
      case GetExit::Bottom: pos = count(); bumpBottom_ = true; exit = GetExit::Up; break;
      default: ++pos; break;
    }
    const bool edges = console_.editSettings().exitAtEdges;
    if (pos == 0) {
      // Turn back to the last field read and search downwards, unless the bottom was already
      // bumped. Without the two flags a form whose fields all refuse would be searched up and down
      // for ever.
      if (!edges && !bumpBottom_) {
        bumpTop_ = true;
        pos = lastPos_;
        exit = GetExit::Down;
      }
    } else if (pos == count() + 1) {
      // Enter past the last field ends the read whatever the switch says. Down on field 3 of 3
      // gives 4, which turns back to lastPos_, 3. If no field was read yet, lastPos_ is 0 and the
      // read ends.
      if (!edges && exit != GetExit::Enter && !bumpTop_) {
        bumpBottom_ = true;
        pos = lastPos_;
        exit = GetExit::Up;
      } else {
        pos = 0;
      }
    }
    lastExit_ = exit;
    // Holds the direction only while allowsEntry runs; enter then replaces it.
    if (pos != 0) state_.gets_[pos - 1]->setExit(exit);
    return pos;
  }

  // Runs `when`; a refusal marks the field to be passed over.
  bool enter(Get& get) {
    if (get.allowsEntry()) {
      get.setExit(GetExit::None);
      return true;
    }
    get.setExit(state_.killed_ ? GetExit::Escape : GetExit::Refused);
    return false;
  }

  void readField(Get& get) {
    Window window = console_.window();
    get.setFocus();
    get.display(window, console_.colors());
    while (get.exit() == GetExit::None) {
      // Checked before waiting, so a filled field is left without another key.
      if (get.typedOut() && !console_.editSettings().confirm) {
        if (console_.editSettings().bell) console_.beep();
        get.setExit(GetExit::Enter);
      } else {
        // Set before each wait, since Ins or a hook may have changed the switch or the shape.
        showCursor();
        get.placeCursor(window);
        const int key = console_.keyboard().waitKey();
        if (!(hook_ && hook_(state_, get, key))) applyKey(get, key);
        get.display(window, console_.colors());
      }
      // Each way out passes through leave; when it refuses, clearing the exit keeps the loop in
      // this field.
      if (get.exit() != GetExit::None && !leave(get)) get.setExit(GetExit::None);
    }
    get.killFocus();
    get.display(window, console_.colors());
  }

  void showCursor() {
    console_.screen().setCursorShape(console_.editSettings().insert ? CursorShape::Insert : CursorShape::Normal);
  }

  void applyKey(Get& get, int key) {
    EditSettings& settings = console_.editSettings();
    switch (key) {
      case key::Up: case key::ShiftTab: get.setExit(GetExit::Up); return;
      case key::Down: case key::Tab: get.setExit(GetExit::Down); return;
      case key::Enter: get.setExit(GetExit::Enter); return;
      case key::PgUp: case key::PgDn: get.setExit(GetExit::Write); return;
      case key::CtrlHome: get.setExit(GetExit::Top); return;
      case key::CtrlEnd: get.setExit(GetExit::Bottom); return;
      case key::Ins: settings.insert = !settings.insert; return;
      case key::Esc:
        // With the switch off, Esc is swallowed and never reaches the field's editing.
        if (settings.escape) {
          get.undo();
          get.setExit(GetExit::Escape);
        }
        return;
      default: get.applyEditKey(key, settings.insert); return;
    }
  }

  // Post-validation: the typed value is written and `valid` asked.
  bool leave(Get& get) {
    if (get.exit() == GetExit::Escape) return true;
    if (get.badInput()) {
      // Input that is no valid value is not written; the cursor goes to the start and the field
      // stays active.
      console_.beep();
      get.applyEditKey(key::Home, false);
      return false;
    }
    if (get.changed()) {
      // The value is written before acceptsExit runs, so `valid` can look at the variable itself.
      // It stays written even if `valid` refuses.
      get.assign();
      state_.updated_ = true;
    }
    get.reset();
    const bool ok = get.acceptsExit();
    get.reset();
    get.display(console_.window(), console_.colors());
    // `valid` may itself have killed the read, which then overrides its answer.
    if (state_.killed_) get.setExit(GetExit::Escape);
    return ok || state_.killed_;
  }

  Console& console_;
  ReadState& state_;
  const ReadKeyHook& hook_;
  // The last field left other than by refusal; 0 until there is one.
  int lastPos_ = 0;
  GetExit lastExit_ = GetExit::Down;
  // Which edge the search has turned at since a field was last read.
  bool bumpTop_ = false;
  bool bumpBottom_ = false;
};

ReadResult readGets(Console& console, std::span<Get* const> gets, const ReadKeyHook& hook, const ReadStartHook& started) {
  // An empty form returns here without calling `started`.
  if (gets.empty()) return ReadResult{false, console.keyboard().lastKey(), 0, GetExit::None};
  ReadState state(gets);
  if (started) started(state);
  return FormReader(console, state, hook).run();
}

ReadResult readGets(Console& console, std::vector<Get>& gets, const ReadKeyHook& hook) {
  std::vector<Get*> pointers;
  // These point into the caller's vector, so a hook must not add or remove elements during the
  // read.
  for (Get& get : gets) pointers.push_back(&get);
  return readGets(console, std::span<Get* const>(pointers), hook);
}

}  // namespace gm::console
