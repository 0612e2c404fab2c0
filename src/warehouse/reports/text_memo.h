// A map from texts to small values, for many lookups among some hundred
// thousand keys (a report asking for each group's product): open
// addressing over one array, each slot holding the key's hash, where the
// key stands among the keys (all held in one text) and the value, so a
// lookup mostly touches one slot and its key instead of a bucket and a
// node, and neither adding nor dropping the memo allocates per key. Keys
// are only added, never removed. One thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gm::reports {

template <class Value>
class TextMemo {
 public:
  // The value of the key, or nullptr.
  const Value* find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hashOf(key);
    for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
      const Slot& slot = slots_[at];
      if (!slot.used) return nullptr;
      if (slot.hash == hash && keyOf(slot) == key) return &slot.value;
    }
  }

  // Adds a key that find() does not know.
  void add(std::string_view key, Value value) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(Slot{hashOf(key), keys_.size(), key.size(), std::move(value), true});
    keys_ += key;
    ++count_;
  }

  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::size_t at = 0, length = 0;  // of the key in keys_
    Value value{};
    bool used = false;
  };

  static std::uint64_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
  std::size_t mask() const { return slots_.size() - 1; }
  std::string_view keyOf(const Slot& slot) const { return std::string_view(keys_).substr(slot.at, slot.length); }

  void place(Slot slot) {
    std::size_t at = slot.hash & mask();
    while (slots_[at].used) at = (at + 1) & mask();
    slots_[at] = std::move(slot);
  }

  void grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : 2 * slots_.size());
    old.swap(slots_);
    for (Slot& slot : old)
      if (slot.used) place(std::move(slot));
  }

  std::vector<Slot> slots_;
  std::string keys_;
  std::size_t count_ = 0;
};

}  // namespace gm::reports
