/*
 * Plays a queue of scripted events to the program in place of a keyboard, running a routine at
 * each marker it passes.
 */
#include "platform/console/headless_backend.h"

#include <stdexcept>

#include "platform/console/keys.h"

namespace gm::console {

std::optional<InputEvent> HeadlessBackend::poll(Timeout timeout) {
  const bool mayBlock = !timeout || timeout->count() > 0;
  while (!script_.empty() && script_.front().code == kMarker) {
    if (!mayBlock) return std::nullopt;
    // Removed before the routine runs, so a routine that polls does not meet the same marker
    // again.
    script_.pop_front();
    if (markerRoutine_) markerRoutine_();
  }
  if (!script_.empty()) {
    InputEvent event = script_.front();
    script_.pop_front();
    return event;
  }
  if (timeout) return std::nullopt;
  // The count is not reset by later input; it adds up over the back end's whole life.
  if (++dryEscapes_ > 1000) throw std::logic_error("headless console: the key script ran dry inside a loop");
  return InputEvent::key(key::Esc);
}

void HeadlessBackend::pushText(std::string_view text) {
  for (char c : text) push(static_cast<unsigned char>(c));
}

}  // namespace gm::console
