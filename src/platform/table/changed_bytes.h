// The stretch of a record that a change made differ from the bytes the file
// holds: the only bytes a write of the record needs to carry. Equal
// stretches are passed eight bytes at a time, a record's write being
// frequent enough for the byte-by-byte walk to count.
//
// Pure; both buffers hold at least the length given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gm::table {

struct ByteStretch {
  std::size_t from, to;  // [from, to); empty when nothing differs
  bool empty() const { return from == to; }
};

inline ByteStretch changedBytes(const char* now, const char* before, std::size_t length) {
  const auto sameWord = [&](std::size_t at) {
    std::uint64_t a, b;
    std::memcpy(&a, now + at, sizeof a);
    std::memcpy(&b, before + at, sizeof b);
    return a == b;
  };
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::size_t from = 0;
  while (from + kWord <= length && sameWord(from)) from += kWord;
  while (from < length && now[from] == before[from]) ++from;
  if (from == length) return {length, length};
  std::size_t to = length;
  while (to >= from + kWord && sameWord(to - kWord)) to -= kWord;
  while (now[to - 1] == before[to - 1]) --to;
  return {from, to};
}

}  // namespace gm::table
