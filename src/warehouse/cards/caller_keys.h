// The calling register's keys off while a register under one of its
// records runs (the card's lots or reservations): the card keys SET_TK
// bound and the page moves of its menu, given back when the scope ends.
//
// Needs the console's keyboard; one thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/console/keyboard.h"

namespace gm::cards {

class CallerKeysOff {
 public:
  explicit CallerKeysOff(console::Keyboard& keyboard);
  ~CallerKeysOff();
  CallerKeysOff(const CallerKeysOff&) = delete;
  CallerKeysOff& operator=(const CallerKeysOff&) = delete;

 private:
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> off_;
};

}  // namespace gm::cards
