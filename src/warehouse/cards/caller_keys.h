// The calling register's keys off while a register or a view under one of
// its records runs (the card's lots, reservations, function-key views): the
// card keys SET_TK bound (when `cardKeys`) and the page moves of its menu,
// given back when the scope ends - the card keys only when they were on
// (a hot key pressed in the menu), not after a menu action had taken them
// off.
//
// Needs the console's keyboard; one thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/console/keyboard.h"

namespace gm::cards {

class CallerKeysOff {
 public:
  explicit CallerKeysOff(console::Keyboard& keyboard, bool cardKeys = true);
  ~CallerKeysOff();
  CallerKeysOff(const CallerKeysOff&) = delete;
  CallerKeysOff& operator=(const CallerKeysOff&) = delete;

 private:
  bool cardKeysWereOn_;
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> off_;
};

}  // namespace gm::cards
