/*
 * Moves the array cursor, cutting a skip short at the first or last row.
 */
#include "platform/console/browse_source.h"

#include <algorithm>

namespace gm::console {

long ArraySource::skip(long n) {
  if (count_ == 0) return 0;
  // On row 2 of 5, skip(-4) lands on 1 and returns -1.
  const long target = std::clamp(current_ + n, 1L, count_);
  const long moved = target - current_;
  current_ = target;
  return moved;
}

}  // namespace gm::console
