#include "warehouse/cards/caller_keys.h"

#include "platform/console/keys.h"
#include "platform/xbase/functions.h"

namespace gm::cards {

CallerKeysOff::CallerKeysOff(console::Keyboard& keyboard, bool cardKeys) : cardKeys_(cardKeys) {
  if (cardKeys_) xbase::functions().call("UNSET_TK", xbase::ValueList{});
  for (int code : {console::key::Up, console::key::Down, console::key::PgUp, console::key::PgDn, console::key::Home,
                   console::key::End, console::key::F10, console::key::WheelForward, console::key::WheelBackward})
    off_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, code, console::KeyHandler{}));
}

CallerKeysOff::~CallerKeysOff() {
  off_.clear();
  if (cardKeys_) xbase::functions().call("SET_TK", xbase::ValueList{});
}

}  // namespace gm::cards
