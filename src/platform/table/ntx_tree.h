// The B-tree of an NTX file: cursor moves over a path of pages from the root
// to an entry, and insertion and removal with page split, borrow and merge.
//
// Entries live in every page, as in a classic B-tree: a page's key i sits
// between the subtrees of its children i and i + 1. A path holds one frame
// per level; the last frame's index is the current key, the others' the
// child taken. Every page other than the root keeps at least halfPage keys.
//
// A change keeps the root page where it is and leaves one page to be
// overwritten in place, the others being new copies (copyBelowTop), so that
// the store's order of writes takes the tree on disk from its old state to
// its new one in one write, whatever moment a kill hits - except a change
// of a batch (ntx_page_store.h), which changes its pages where they are.
//
// Used by NtxIndex, which owns the store and holds the index lock around
// every call: reads under the read lock, insert/remove under the write lock
// followed by store.flush() (or, batched, store.keepChange()). A descent that meets a page twice or goes
// deeper than any real tree raises GenCode::Corruption (a cycle).
// Not thread-safe.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/ntx_index.h"
#include "platform/table/ntx_order.h"
#include "platform/table/ntx_page_store.h"

namespace gm::table {

// No real tree is this deep: even two keys a page over 4 GB of pages give
// fewer than 32 levels.
constexpr std::size_t kMaxTreeDepth = 48;

struct TreeFrame {
  std::uint32_t page = 0;
  int index = 0;
};

// The frames of a path, held in place: a descent makes no allocation. The
// descents refuse to go deeper than kMaxTreeDepth (descendInto).
class TreePath {
 public:
  TreePath() = default;
  TreePath(const TreeFrame* first, const TreeFrame* last) : size_(static_cast<std::size_t>(last - first)) {
    std::copy(first, last, frames_.begin());
  }
  TreePath(const TreePath& other) : TreePath(other.begin(), other.end()) {}
  TreePath& operator=(const TreePath& other) {
    size_ = other.size_;
    std::copy(other.begin(), other.end(), frames_.begin());
    return *this;
  }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }
  void push_back(TreeFrame frame) {
    frames_.at(size_) = frame;
    ++size_;
  }
  void pop_back() { --size_; }
  TreeFrame& back() { return frames_[size_ - 1]; }
  const TreeFrame& back() const { return frames_[size_ - 1]; }
  const TreeFrame& operator[](std::size_t i) const { return frames_[i]; }
  const TreeFrame* begin() const { return frames_.data(); }
  const TreeFrame* end() const { return frames_.data() + size_; }

 private:
  std::size_t size_ = 0;
  std::array<TreeFrame, kMaxTreeDepth> frames_;
};

// Where a seek lands: the first entry whose key, on key.size() bytes, is not
// below `key` (in the order's direction) and, among entries of that key, whose
// record number is not below `recno`; with `pastEqual` the first entry
// whose key is above `key` instead.
// An entry as a page holds it: the key's bytes stay valid until the next
// move or change of the tree.
struct EntryView {
  std::string_view key;
  std::uint32_t recno = 0;
};

struct SeekTarget {
  std::string_view key;
  std::uint32_t recno = 0;
  bool pastEqual = false;
};

class NtxTree {
 public:
  NtxTree(NtxPageStore& store, KeyOrder order) : store_(store), order_(order) {}

  std::uint32_t root() const { return root_; }
  void setRoot(std::uint32_t root) { root_ = root; }
  const KeyOrder& order() const { return order_; }

  // Moves; false when there is no such entry (the path is then spent).
  bool first(TreePath& path);
  bool last(TreePath& path);
  bool next(TreePath& path);
  bool prev(TreePath& path);
  bool seek(TreePath& path, const SeekTarget& target);
  EntryView entry(const TreePath& path);
  bool empty();

  // Adds the entry; false when it is there already, or when `unique` and
  // an entry of the same key is.
  bool insert(std::string_view key, std::uint32_t recno, bool unique);
  // Removes the entry; false when it is not there.
  bool remove(std::string_view key, std::uint32_t recno);
  // The pages one insert or removal may take at most: a new copy of each
  // page of its path and of a neighbour on each level, and two for a root
  // that splits.
  std::size_t pagesForChange();

 private:
  NtxPage& descendInto(const TreePath& path, std::uint32_t offset);
  NtxPage* sibling(const TreePath& path, std::uint32_t offset, const NtxPage& page);
  void descendLeftmost(TreePath& path, std::uint32_t offset);
  void descendRightmost(TreePath& path, std::uint32_t offset);
  // Down to the leaf where the target lands; returns whether the entry
  // (target.key, target.recno) was met on the way.
  bool descendTo(TreePath& path, const SeekTarget& target);
  bool climbForward(TreePath& path);
  bool climbBack(TreePath& path);

  void splitUpward(const TreePath& path);
  std::uint32_t parentOf(std::uint32_t offset, const std::vector<NtxPage*>& changed, const TreePath& path) const;
  void copyBelowTop(const TreePath& path);
  void rebalanceUpward(const TreePath& path);
  void merge(NtxPage& parent, int separator, NtxPage& left, NtxPage& right);
  static int keysToBorrow(const NtxPage& page, const NtxPage& sibling);
  static void borrowFromLeft(NtxPage& parent, int child, NtxPage& left, NtxPage& page);
  static void borrowFromRight(NtxPage& parent, int child, NtxPage& page, NtxPage& right);

  // copyBelowTop()'s lists, kept for the next change.
  struct CopyMove {
    std::size_t depth;
    std::uint32_t page, parent;
  };
  struct CopyScratch {
    std::vector<std::uint32_t> chainPages;
    std::vector<std::size_t> chainEnds;
    std::vector<CopyMove> moves;
  };

  NtxPageStore& store_;
  KeyOrder order_;
  std::uint32_t root_ = 0;
  CopyScratch scratch_;
};

}  // namespace gm::table
