#include "library/screen/register_key_sets.h"

#include "library/screen/register_run.h"

namespace gm::screen {

bool RegisterKeySets::currentOwnsLatest() const {
  return !sets_.empty() && sets_.back().owner == currentRegister();
}

void RegisterKeySets::bind(const std::function<void(Bindings&)>& fill) {
  unbind();
  sets_.push_back({currentRegister(), {}});
  fill(sets_.back().bindings);
}

bool RegisterKeySets::unbind() {
  if (!currentOwnsLatest()) return false;
  // The bindings go in the reverse order of their making, each giving its
  // key back to what it had before.
  Bindings& bindings = sets_.back().bindings;
  while (!bindings.empty()) bindings.pop_back();
  sets_.pop_back();
  return true;
}

void RegisterKeySets::keepFirst(std::size_t count) {
  while (sets_.size() > count) {
    Bindings& bindings = sets_.back().bindings;
    while (!bindings.empty()) bindings.pop_back();
    sets_.pop_back();
  }
}

}  // namespace gm::screen
