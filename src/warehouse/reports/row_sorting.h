// Report rows sorted by a list of text keys in the session's collation
// (stable: rows with equal keys keep their order).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "warehouse/reports/report_computation.h"

namespace gm::reports {

template <class Row, class Keys>
void sortBy(std::vector<Row>& rows, Keys&& keys) {
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    const std::vector<std::string> left = keys(a), right = keys(b);
    for (std::size_t i = 0; i < left.size(); ++i) {
      if (collatedLess(left[i], right[i])) return true;
      if (collatedLess(right[i], left[i])) return false;
    }
    return false;
  });
}

}  // namespace gm::reports
