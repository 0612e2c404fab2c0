// The hot keys a register of a family binds while its menu waits (the card
// family's SET_TK, the document registers' SET_TO): one set per register
// run, owned by the register that was current when it was bound.
//
// Binding again replaces the current register's own set; taking the keys
// off takes only the current register's set, and only when it is the
// latest one bound. So a register or a view started under a record (which
// takes its caller's keys off and, when they were on, puts them back) can
// neither leave a second set of its caller's keys behind nor take off a set
// that is not its caller's - whatever the caller's menu had bound or not.
//
// Each family keeps one of these in its context extension. Needs the
// console's keyboard the bindings were made on; one thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/console/keyboard.h"

namespace gm::screen {

class RegisterRun;

class RegisterKeySets {
 public:
  using Bindings = std::vector<std::unique_ptr<console::ScopedKeyBinding>>;

  // The current register's set made again by `fill` (the set it had is
  // taken off first, so the keys fall back to what they were before it).
  void bind(const std::function<void(Bindings&)>& fill);
  // Takes the current register's set off; false when it had none on.
  bool unbind();
  // The sets bound so far, and the later ones taken off.
  std::size_t size() const { return sets_.size(); }
  void keepFirst(std::size_t count);

 private:
  bool currentOwnsLatest() const;

  struct Set {
    const RegisterRun* owner = nullptr;
    Bindings bindings;
  };
  std::vector<Set> sets_;
};

}  // namespace gm::screen
