/*
 * Gives the index tests a second opinion that does not go through NtxIndex. walkNtx reads a file
 * page by page, collects its entries in tree order and records in an NtxWalk whether the
 * structural rules hold; referenceOrder sorts the expected entries, and firstDifference turns a
 * mismatch into a readable message. The random generators take the caller's engine, so a fixed
 * seed repeats the same data.
 */
#include "ntx_test_support.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <unordered_set>

#include "platform/codepage/pl852.h"
#include "platform/native/file.h"
#include "platform/table/little_endian.h"
#include "platform/table/ntx_layout.h"
#include "platform/table/ntx_page.h"

namespace gm::table::testing {
namespace {

// The page starts with a two-byte item count and a table of two-byte offsets, one more than
// maxItems. Entry i has to point at the i-th slot, so a page whose offsets were merely permuted
// fails here even if it decodes correctly.
bool inSlotOrder(const unsigned char* image, const PageGeometry& g) {
  const std::size_t start = g.itemsStart(), size = static_cast<std::size_t>(g.itemSize);
  for (int i = 0; i <= g.maxItems; ++i)
    if (getLe16(image + 2 + 2 * i) != start + static_cast<std::size_t>(i) * size) return false;
  // The slot after the last item holds just the four-byte right-most child. With three items, slot
  // 3 keeps those four bytes and the rest of the page must be zero.
  const unsigned char* trailing = image + start + getLe16(image) * size;
  return std::all_of(trailing + 4, image + kNtxPageSize, [](unsigned char b) { return b == 0; });
}

// Both keys must have the same length, as the size of the first is used for both. Descending order
// reverses the keys but not the record numbers, which rise among equal keys either way.
int entryCompare(const IndexEntry& a, const IndexEntry& b, bool descending) {
  const int c = codepage::compareN(a.key.data(), b.key.data(), a.key.size());
  if (c != 0) return descending ? -c : c;
  return a.recno < b.recno ? -1 : (a.recno > b.recno ? 1 : 0);
}

}  // namespace

NtxWalk walkNtx(const std::string& path) {
  native::File file;
  if (!native::File::open(path, native::File::Access::ReadOnly, native::File::Share::Unlocked, file).ok())
    throw std::runtime_error("cannot open " + path);
  std::array<unsigned char, kNtxPageSize> image{};
  std::size_t got = 0;
  file.readAt(0, image.data(), image.size(), got);
  NtxHeader header;
  if (const char* problem = decodeHeader(image.data(), header)) throw std::runtime_error(problem);

  NtxWalk walk;
  int leafDepth = -1;
  // `image` is shared by all levels and overwritten by each child visit, so a parent's remaining
  // keys and children must come from its own decoded `page`.
  std::function<void(std::uint32_t, int)> visit = [&](std::uint32_t offset, int depth) {
    // Stops a loop in the child offsets from recursing without end.
    if (depth > 40) throw std::runtime_error("too deep");
    if (!file.readExactAt(offset, image.data(), image.size()).ok()) throw std::runtime_error("short page");
    if (!inSlotOrder(image.data(), header.geometry)) walk.writtenInSlotOrder = false;
    NtxPage page(header.geometry, offset);
    if (const char* problem = page.decode(image.data())) throw std::runtime_error(problem);
    // The root is exempt, since a small tree may have fewer items there than half a page.
    if (depth > 0 && page.count() < header.geometry.halfPage) walk.halfFullPages = false;
    if (page.isLeaf()) {
      if (leafDepth >= 0 && leafDepth != depth) walk.sameDepthLeaves = false;
      leafDepth = depth;
    }
    // A page with n items has n + 1 children. Inner pages hold entries of their own, so item i is
    // added after child i and before child i + 1, which yields index order.
    for (int i = 0; i <= page.count(); ++i) {
      if (!page.isLeaf()) visit(page.child(i), depth + 1);
      if (i < page.count()) walk.entries.push_back({std::string(page.key(i)), page.recno(i)});
    }
  };
  visit(header.root, 0);
  walk.depth = leafDepth + 1;
  // Equality fails as well, so the same key and record stored twice counts as out of order.
  for (std::size_t i = 1; i < walk.entries.size(); ++i)
    if (entryCompare(walk.entries[i - 1], walk.entries[i], header.descending) >= 0) walk.ordered = false;
  return walk;
}

std::vector<IndexEntry> referenceOrder(std::vector<IndexEntry> entries, bool descending, bool unique) {
  // Keeps the first entry of each key as given, before sorting: records 7 and 3 with one key leave
  // 7. The order of the input therefore matters.
  if (unique) {
    std::vector<IndexEntry> firsts;
    std::unordered_set<std::string> seen;
    for (const IndexEntry& e : entries)
      if (seen.insert(e.key).second) firsts.push_back(e);
    entries = std::move(firsts);
  }
  std::sort(entries.begin(), entries.end(),
            [&](const IndexEntry& a, const IndexEntry& b) { return entryCompare(a, b, descending) < 0; });
  return entries;
}

// The alphabet literal is split because a hex escape takes in every hex digit after it, and B, C
// and a would be swallowed.
std::string randomKey(std::mt19937& random, int length) {
  // A, A-ogonek, B, C, C-acute, L, L-stroke, S, S-acute, Z, Z-dot, a, a-ogonek, z, z-dot, blank
  static constexpr char kAlphabet[] = "A\xA4" "BC\x8F" "L\x9D" "S\x97" "Z\xBD" "a\xA5" "z\xBE ";
  // sizeof counts the terminating zero: 16 letters give 17, so the last index is 15.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kAlphabet)) - 2);
  std::string key(static_cast<std::size_t>(length), ' ');
  // Only the first three bytes vary, so that equal keys and shared
  // prefixes are common.
  for (int i = 0; i < std::min(length, 3); ++i) key[i] = kAlphabet[pick(random)];
  return key;
}

std::vector<IndexEntry> randomEntries(std::mt19937& random, int count, int keyLength) {
  std::vector<IndexEntry> entries;
  for (int i = 1; i <= count; ++i) entries.push_back({randomKey(random, keyLength), static_cast<std::uint32_t>(i)});
  return entries;
}

IndexDefinition characterDefinition(int keyLength, bool unique, bool descending) {
  IndexDefinition d;
  d.keyExpression = "NAME";
  d.keyType = 'C';
  d.keyLength = keyLength;
  d.unique = unique;
  d.descending = descending;
  return d;
}

// An empty result means equal. Entries are compared before counts, so a missing entry in the
// middle is reported where the lists part, not just as a different count.
std::string firstDifference(const std::vector<IndexEntry>& actual, const std::vector<IndexEntry>& expected) {
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
    if (actual[i].key != expected[i].key || actual[i].recno != expected[i].recno)
      return "entry " + std::to_string(i) + ": recno " + std::to_string(actual[i].recno) + " instead of " +
             std::to_string(expected[i].recno);
  if (actual.size() != expected.size())
    return "count " + std::to_string(actual.size()) + " instead of " + std::to_string(expected.size());
  return {};
}

}  // namespace gm::table::testing
