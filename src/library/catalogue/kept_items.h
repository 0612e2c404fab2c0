// A list whose elements outlive clear(): a cleared list hands them out
// again as they were left, to be assigned over, so records of texts keep
// their room from one unit of work to the next; and elements never move
// while the list grows (a deque underneath), so references to them stay
// good until the list is cleared.
//
// Used by TableChanges (table_changes.h) for the records a unit locks and
// appends. One thread.
#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>

namespace gm::catalogue {

template <class T>
class KeptItems {
 public:
  using iterator = typename std::deque<T>::iterator;
  using const_iterator = typename std::deque<T>::const_iterator;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& at(std::size_t i) {
    if (i >= size_) throw std::out_of_range("no such item");
    return items_[i];
  }
  const T& at(std::size_t i) const { return const_cast<KeptItems*>(this)->at(i); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.begin() + static_cast<std::ptrdiff_t>(size_); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.begin() + static_cast<std::ptrdiff_t>(size_); }

  // One more element: one given back by clear() as it was left, or a new
  // one made by default.
  T& next() {
    if (size_ == items_.size()) items_.emplace_back();
    return items_[size_++];
  }
  void clear() { size_ = 0; }

 private:
  std::deque<T> items_;
  std::size_t size_ = 0;
};

}  // namespace gm::catalogue
