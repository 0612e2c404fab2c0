// The keyboard of the console: the type-ahead queue (KEYBOARD, CLEAR
// TYPEAHEAD), the last key and its Shift/Ctrl/Alt state and mouse cell
// (LASTKEY, GETKEYSTATE, MROW/MCOL), waits (INKEY) and the set keys
// (SETKEY): a routine bound to a key code for the session, or for a scope
// with `ScopedKeyBinding`.
//
// Queued keys come before the back end's events. `waitKey` is the wait of
// forms, menus and lists: a key with a bound routine runs the routine and
// the wait goes on, so handlers never see such keys; `wait` returns every
// key as it is. Before blocking, the screen is presented. A request to end
// the program that is pending (xbase/program_end.h) is thrown again by
// every read.
//
// Owned by the Console; the back end and screen must outlive it. One thread.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/console/backend.h"
#include "platform/console/input_event.h"
#include "platform/console/keys.h"

namespace gm::console {

class Screen;

// A routine bound to a key; it gets the key code that called it.
using KeyHandler = std::function<void(int key)>;

class Keyboard {
 public:
  Keyboard(Backend& backend, const Screen& screen) : backend_(backend), screen_(screen) {}

  void put(const InputEvent& event) { queue_.push_back(event); }
  void put(int code) { queue_.push_back(InputEvent::key(code)); }
  // Each PL852 byte of the text as a key.
  void putText(std::string_view text);
  // Empties the queue and drops what the user typed ahead.
  void clear();

  // The key waiting next, without taking it and without waiting; 0 when none.
  int nextKey();
  // The key waiting in the program's own queue (put there, or read from the
  // back end earlier), without asking the back end; 0 when none.
  int queuedKey() const { return queue_.empty() ? 0 : queue_.front().code; }
  // INKEY(): the next key without waiting; 0 when none.
  int poll();
  // INKEY(seconds): waits at most that long (0: without limit); 0 on time-out.
  int wait(double seconds);
  // The wait state of forms and menus: like wait(), but keys with a bound
  // routine run it and are not returned.
  int waitKey(double seconds = 0);
  // Whether the next waiting key is Esc, without waiting; the Esc is then
  // taken, any other key stays waiting for the screens that follow. A long
  // loop or a wait for a lock calls this to let the user stop it without
  // losing what was typed ahead.
  bool escapePending();

  int lastKey() const { return last_.code; }
  const InputEvent& lastEvent() const { return last_; }
  // Sets the last key (as if it had been read), e.g. to end with Esc.
  void setLastKey(int code) { last_ = InputEvent::key(code); }
  // Shift, Ctrl and Alt of the last event (GETKEYSTATE).
  bool shiftDown() const { return last_.modifiers & kShift; }
  bool ctrlDown() const { return last_.modifiers & kCtrl; }
  bool altDown() const { return last_.modifiers & kAlt; }
  int mouseRow() const { return mouseRow_; }
  int mouseCol() const { return mouseCol_; }

  // The prefix alternative of modified function keys, for terminals that
  // deliver no Shift, Ctrl or Alt with them (the Linux text console): while
  // it is on, waitKey turns Esc followed within `window` by "s", "c" or "a"
  // and then, again within `window`, a function key or Tab into that key
  // with Shift, Ctrl or Alt. Any other key after the Esc comes as typed,
  // after the Esc; a lone Esc comes once the window has passed.
  void setModifierPrefix(std::optional<std::chrono::milliseconds> window) { prefixWindow_ = window; }
  std::optional<std::chrono::milliseconds> modifierPrefix() const { return prefixWindow_; }

  // The routine bound to a key (empty when none).
  KeyHandler binding(int code) const;
  // Binds a routine; an empty one removes the binding. Returns the previous.
  KeyHandler bind(int code, KeyHandler handler);
  // Expires when this keyboard goes: a binding kept by the session past the
  // console (a run ended by a signal or an unanswered error while a register
  // had its keys on) then has nothing to put back.
  std::weak_ptr<const void> lifetime() const { return alive_; }

 private:
  std::optional<InputEvent> take(Backend::Timeout timeout);
  int accept(const InputEvent& event);
  int completePrefix();

  Backend& backend_;
  const Screen& screen_;
  std::deque<InputEvent> queue_;
  InputEvent last_{};
  int mouseRow_ = 0;
  int mouseCol_ = 0;
  std::unordered_map<int, KeyHandler> bindings_;
  std::optional<std::chrono::milliseconds> prefixWindow_;
  std::shared_ptr<const void> alive_ = std::make_shared<char>();
};

// Binds a key for the life of the scope and then puts back what was bound.
class ScopedKeyBinding {
 public:
  ScopedKeyBinding(Keyboard& keyboard, int code, KeyHandler handler)
      : keyboard_(keyboard), alive_(keyboard.lifetime()), code_(code), previous_(keyboard.bind(code, std::move(handler))) {}
  ~ScopedKeyBinding() {
    if (!alive_.expired()) keyboard_.bind(code_, std::move(previous_));
  }
  ScopedKeyBinding(const ScopedKeyBinding&) = delete;
  ScopedKeyBinding& operator=(const ScopedKeyBinding&) = delete;

 private:
  Keyboard& keyboard_;
  std::weak_ptr<const void> alive_;
  int code_;
  KeyHandler previous_;
};

}  // namespace gm::console
