// Something a second workstation holds while a test runs: `hold` runs in a
// child process, takes what it holds (a table open, a record lock ...) and
// calls `keep`, which returns once the scope ends; the constructor returns
// when it was taken.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace gm::testing {

class HeldElsewhere {
 public:
  using Keep = std::function<bool()>;
  explicit HeldElsewhere(const std::function<bool(const Keep& keep)>& hold)
      : child_([this, hold] {
          return hold([this] {
            taken_.post();
            return released_.wait();
          });
        }) {
    EXPECT_TRUE(taken_.wait()) << "the second process did not take what it holds";
  }
  ~HeldElsewhere() {
    released_.post();
    EXPECT_TRUE(child_.wait());
  }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;

 private:
  Signal taken_, released_;
  ChildProcess child_;
};

}  // namespace gm::testing
