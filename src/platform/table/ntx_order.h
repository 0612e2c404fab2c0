// The order of an NTX index: keys compare by the PL852 collation
// (codepage::compareByWeights, inline, as a page search compares often) -
// which also orders the digit and sign bytes of numeric, date and logical
// keys as plain bytes - reversed for a descending order; equal keys are ordered by record number ascending.
//
// Used by the tree algorithms and the cursor of NtxIndex. A value type; safe
// from any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/codepage/collation.h"

namespace gm::table {

class KeyOrder {
 public:
  explicit KeyOrder(bool descending) : sign_(descending ? -1 : 1), weights_(codepage::collationWeights()) {}

  // <0, 0, >0: `key` against `target` on target.size() bytes (`key` must
  // hold at least that many), in the direction of the order.
  int compareKeys(std::string_view key, std::string_view target) const {
    return sign_ * codepage::compareByWeights(weights_, key.data(), target.data(), target.size());
  }

  int compareEntries(std::string_view keyA, std::uint32_t recnoA, std::string_view keyB,
                     std::uint32_t recnoB) const {
    if (const int c = compareKeys(keyA, keyB)) return c;
    return recnoA < recnoB ? -1 : (recnoA > recnoB ? 1 : 0);
  }

 private:
  int sign_;
  const std::uint8_t* weights_;
};

}  // namespace gm::table
