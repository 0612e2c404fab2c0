/*
 * Silences navigation keys for the lifetime of one object by laying empty handlers over them, and
 * unbinds the card keys if asked.
 */
#include "warehouse/cards/caller_keys.h"

#include "platform/console/keys.h"
#include "warehouse/cards/card_family.h"

namespace gm::cards {

CallerKeysOff::CallerKeysOff(console::Keyboard& keyboard, bool cardKeys)
    : cardKeysWereOn_(cardKeys && unbindCardKeys()) {
  for (int code : {console::key::Up, console::key::Down, console::key::PgUp, console::key::PgDn, console::key::Home,
                   console::key::End, console::key::F10, console::key::WheelForward, console::key::WheelBackward})
    off_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, code, console::KeyHandler{}));
}

CallerKeysOff::~CallerKeysOff() {
  // The empty handlers go first; left to member destruction, they would be undone only after
  // bindCardKeys, disturbing the keys it had just bound.
  off_.clear();
  if (cardKeysWereOn_) bindCardKeys();
}

}  // namespace gm::cards
