/*
 * Reads come from the program's own queue first and then from the back end, both through take().
 * accept() then records the event as the last key and returns its code, with 0 standing for no
 * key. waitKey() builds on wait() and adds the modifier prefix and the bound routines, while
 * nextKey() only looks, by moving a back-end event into the queue.
 */
#include "platform/console/keyboard.h"

#include <algorithm>
#include <chrono>

#include "platform/console/keys.h"
#include "platform/console/mouse_buttons.h"
#include "platform/xbase/program_end.h"

namespace gm::console {

namespace {
using Clock = std::chrono::steady_clock;
}

void Keyboard::putText(std::string_view text) {
  for (char c : text) put(static_cast<unsigned char>(c));
}

void Keyboard::clear() {
  queue_.clear();
  backend_.discardTypedAhead();
}

std::optional<InputEvent> Keyboard::take(Backend::Timeout timeout) {
  // Checked before the queue, so that keys still waiting there cannot delay the end of the
  // program.
  if (const auto end = xbase::pendingProgramEnd()) throw *end;
  if (!queue_.empty()) {
    InputEvent event = queue_.front();
    queue_.pop_front();
    return event;
  }
  // Only a read that may block presents the screen; polls with a zero timeout skip it.
  if (!timeout || timeout->count() > 0) backend_.present(screen_);
  const std::optional<InputEvent> event = backend_.poll(timeout);
  return event ? std::optional<InputEvent>(withSessionButtons(*event)) : std::nullopt;
}

int Keyboard::accept(const InputEvent& event) {
  last_ = event;
  // Key events carry no cell, so the last mouse position survives them.
  if (key::isMouse(event.code) && event.mouseRow >= 0) {
    mouseRow_ = event.mouseRow;
    mouseCol_ = event.mouseCol;
  }
  return event.code;
}

int Keyboard::nextKey() {
  if (const auto end = xbase::pendingProgramEnd()) throw *end;
  if (queue_.empty()) {
    // The event is queued, not accepted, so it stays available to the next read and the last key
    // does not change.
    if (auto event = backend_.poll(std::chrono::milliseconds(0))) queue_.push_back(withSessionButtons(*event));
  }
  return queue_.empty() ? 0 : queue_.front().code;
}

bool Keyboard::escapePending() {
  if (nextKey() != key::Esc) return false;
  poll();
  return true;
}

int Keyboard::poll() {
  auto event = take(std::chrono::milliseconds(0));
  return event ? accept(*event) : 0;
}

int Keyboard::wait(double seconds) {
  if (seconds <= 0) {
    auto event = take(std::nullopt);
    return event ? accept(*event) : 0;
  }
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  auto event = take(std::max(left, std::chrono::milliseconds(0)));
  return event ? accept(*event) : 0;
}

int Keyboard::waitKey(double seconds) {
  const bool limited = seconds > 0;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (true) {
    double left = 0;
    if (limited) {
      left = std::chrono::duration<double>(deadline - Clock::now()).count();
      // wait() takes 0 as "no limit", so an expired deadline has to return here. The deadline is
      // set once, and time spent in bound routines counts against it.
      if (left <= 0) return 0;
    }
    int code = wait(left);
    if (code == 0) return 0;
    // Done before the lookup, so a routine bound to the combined key is found.
    if (code == key::Esc && prefixWindow_) code = completePrefix();
    KeyHandler handler = binding(code);
    if (!handler) return code;
    handler(code);
  }
}

namespace {

// The key with the modifier of the prefix letter, or 0 when the key takes
// no modifier this way.
int modifiedKey(int code, std::uint8_t modifier) {
  // F3 with kShift becomes shiftF(3), which is -12.
  if (code == key::Tab)
    return modifier == kShift ? key::ShiftTab : modifier == kCtrl ? key::CtrlTab : key::AltTab;
  for (int n = 1; n <= 12; ++n)
    if (code == key::f(n)) return modifier == kShift ? key::shiftF(n) : modifier == kCtrl ? key::ctrlF(n) : key::altF(n);
  return 0;
}

std::uint8_t prefixModifier(int code) {
  switch (code) {
    case 's': case 'S': return kShift;
    case 'c': case 'C': return kCtrl;
    case 'a': case 'A': return kAlt;
    default: return 0;
  }
}

}

int Keyboard::completePrefix() {
  // take() is used without accept(), so the last key remains Esc if the prefix comes to nothing.
  const std::optional<InputEvent> second = take(*prefixWindow_);
  if (!second) return key::Esc;
  const std::uint8_t modifier = prefixModifier(second->code);
  if (modifier == 0) {
    queue_.push_front(*second);
    return key::Esc;
  }
  const std::optional<InputEvent> third = take(*prefixWindow_);
  const int code = third ? modifiedKey(third->code, modifier) : 0;
  if (code == 0) {
    // The third key goes back first, so that the second ends up in front of it and both are read
    // in the order typed.
    if (third) queue_.push_front(*third);
    queue_.push_front(*second);
    return key::Esc;
  }
  return accept(InputEvent::key(code, modifier));
}

KeyHandler Keyboard::binding(int code) const {
  const auto it = bindings_.find(code);
  return it == bindings_.end() ? KeyHandler{} : it->second;
}

KeyHandler Keyboard::bind(int code, KeyHandler handler) {
  KeyHandler previous = binding(code);
  if (handler)
    bindings_[code] = std::move(handler);
  else
    bindings_.erase(code);
  return previous;
}

}  // namespace gm::console
