/*
 * Keeps one swap flag in the current context and applies it to input events. The setter writes the
 * flag, and withSessionButtons reads it anew for each event, so a change takes effect from the
 * next event on.
 */
#include "platform/console/mouse_buttons.h"

#include <utility>

#include "platform/console/keys.h"
#include "platform/xbase/context.h"

namespace gm::console {
namespace {

struct MouseButtons {
  explicit MouseButtons(xbase::Context&) {}
  bool swapped = false;
};

// The event of the other button; other codes unchanged.
int otherButton(int code) {
  constexpr std::pair<int, int> kPairs[] = {{key::LeftDown, key::RightDown},
                                            {key::LeftUp, key::RightUp},
                                            {key::LeftDouble, key::RightDouble},
                                            {key::MoveLeftDown, key::MoveRightDown}};
  // Looking each pair up both ways makes the exchange its own inverse: swapping a code twice gives
  // it back.
  for (const auto& [left, right] : kPairs) {
    if (code == left) return right;
    if (code == right) return left;
  }
  return code;
}

}  // namespace

void setMouseButtonsSwapped(bool swapped) { xbase::context().extension<MouseButtons>().swapped = swapped; }

bool mouseButtonsSwapped() {
  // A context that holds no such extension counts as not swapped.
  const MouseButtons* buttons = xbase::context().findExtension<MouseButtons>();
  return buttons != nullptr && buttons->swapped;
}

InputEvent withSessionButtons(InputEvent event) {
  if (mouseButtonsSwapped()) event.code = otherButton(event.code);
  return event;
}

}  // namespace gm::console
