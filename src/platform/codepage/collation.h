// The PL852 collation compare as an inline loop over a weight table, for
// callers that compare keys in a tight loop (the index's page search) and
// should not pay a call and a table look-up guard per comparison. compareN()
// (pl852.h) is this loop over collationWeights().
//
// Needs: `weights` the 256 collation weights (collationWeights()); both
// texts hold at least n bytes. Pure; safe from any thread.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace gm::codepage {

// The collation weight of every byte (a permutation of 0..255); the table
// lives as long as the program.
const std::uint8_t* collationWeights();

// <0, 0, >0: the first n bytes of a against those of b by weight. Only the
// first byte that differs counts, so equal stretches are passed eight bytes
// at a time (the last stretch overlapping the one before when n is not a
// multiple of eight); on a little-endian machine the lowest differing bit of
// two such words names that byte.
inline int compareByWeights(const std::uint8_t* weights, const char* a, const char* b, std::size_t n) {
  const auto byWeight = [weights](char x, char y) {
    return weights[static_cast<unsigned char>(x)] < weights[static_cast<unsigned char>(y)] ? -1 : 1;
  };
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= sizeof(std::uint64_t)) {
      const auto differing = [&](std::size_t at) -> int {
        std::uint64_t x, y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        if (x == y) return 0;
        const std::size_t i = at + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
        return byWeight(a[i], b[i]);
      };
      std::size_t i = 0;
      for (; i + sizeof(std::uint64_t) < n; i += sizeof(std::uint64_t))
        if (const int c = differing(i)) return c;
      return differing(n - sizeof(std::uint64_t));
    }
  }
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return byWeight(a[i], b[i]);
  return 0;
}

}  // namespace gm::codepage
