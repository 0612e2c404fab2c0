// Helpers of the NTX tests: an independent walk of an index file that checks
// the B-tree shape, a reference order over entries, and generators of
// PL852 keys with Polish letters and duplicates.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/table/ntx_index.h"

namespace gm::table::testing {

// What a walk of the file from its header found.
struct NtxWalk {
  std::vector<IndexEntry> entries;  // in tree order
  bool sameDepthLeaves = true;
  bool halfFullPages = true;  // every page but the root keeps halfPage keys
  bool ordered = true;        // strictly ascending (key, recno) in the file's order
  // Every page as this engine writes it: the offset table in slot order,
  // the trailing item's record number and key zeros, zeros after it.
  bool writtenInSlotOrder = true;
  int depth = 0;
};
NtxWalk walkNtx(const std::string& path);

// The reference: entries sorted by collation (reversed when descending),
// then record number; with `unique`, the first of each key in `entries`
// order is kept.
std::vector<IndexEntry> referenceOrder(std::vector<IndexEntry> entries, bool descending, bool unique);

// Random keys of `length` bytes over a small alphabet with Polish letters
// (PL852) and blanks, so that prefixes and equal keys repeat.
std::string randomKey(std::mt19937& random, int length);
// `count` entries with record numbers 1..count and random keys.
std::vector<IndexEntry> randomEntries(std::mt19937& random, int count, int keyLength);

IndexDefinition characterDefinition(int keyLength, bool unique = false, bool descending = false);

// Compares walked entries with expected ones; describes the first mismatch.
std::string firstDifference(const std::vector<IndexEntry>& actual, const std::vector<IndexEntry>& expected);

}  // namespace gm::table::testing
