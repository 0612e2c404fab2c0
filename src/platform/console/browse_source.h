// What a browse grid moves through: a cursor over rows that can go to the
// first or last row and skip n rows forward or back, reporting how many it
// really skipped (fewer at either end). A table order implements it over
// records; ArraySource over the rows of an array or list.
//
// The grid calls it from the thread that draws; implementations need no
// locking of their own.
#pragma once

namespace gm::console {

class BrowseSource {
 public:
  virtual ~BrowseSource() = default;
  virtual void goTop() = 0;
  virtual void goBottom() = 0;
  // Moves by n rows (back when negative); returns the rows moved, with the
  // same sign. An empty source moves 0.
  virtual long skip(long n) = 0;
  // Whether there are no rows at all.
  virtual bool empty() const = 0;
};

// Rows 1..count of an array; `current()` is the row the cursor is on.
class ArraySource final : public BrowseSource {
 public:
  explicit ArraySource(long count) : count_(count), current_(count > 0 ? 1 : 0) {}

  void goTop() override { current_ = count_ > 0 ? 1 : 0; }
  void goBottom() override { current_ = count_; }
  long skip(long n) override;
  bool empty() const override { return count_ == 0; }

  long current() const { return current_; }
  void setCurrent(long row) { current_ = row; }
  long count() const { return count_; }

 private:
  long count_;
  long current_;
};

}  // namespace gm::console
