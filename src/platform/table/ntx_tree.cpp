#include "platform/table/ntx_tree.h"

#include <algorithm>

#include "platform/table/ntx_error.h"

namespace gm::table {
NtxPage& NtxTree::descendInto(const TreePath& path, std::uint32_t offset) {
  const bool seen = std::any_of(path.begin(), path.end(), [&](const TreeFrame& f) { return f.page == offset; });
  if (seen || path.size() >= kMaxTreeDepth) failCorrupt(store_.path(), "the tree has a cycle");
  return store_.view(offset);
}

void NtxTree::descendLeftmost(TreePath& path, std::uint32_t offset) {
  for (;;) {
    const NtxPage& page = descendInto(path, offset);
    path.push_back({offset, 0});
    if (page.isLeaf()) return;
    offset = page.child(0);
  }
}

void NtxTree::descendRightmost(TreePath& path, std::uint32_t offset) {
  for (;;) {
    const NtxPage& page = descendInto(path, offset);
    if (page.isLeaf()) {
      path.push_back({offset, page.count() - 1});
      return;
    }
    path.push_back({offset, page.count()});
    offset = page.child(page.count());
  }
}

// The answer of a page's search, when it is one of its keys, was compared
// on the way (a search narrows down to it from above): so the entry sought
// is in the tree exactly when some comparison met it.
bool NtxTree::descendTo(TreePath& path, const SeekTarget& target) {
  path.clear();
  bool met = false;
  const auto atOrAfter = [&](const NtxPage& page, int i) {
    if (const int c = order_.compareKeys(page.key(i), target.key)) return c > 0;
    if (target.pastEqual) return false;
    const std::uint32_t recno = page.recno(i);
    met |= recno == target.recno;
    return recno >= target.recno;
  };
  std::uint32_t offset = root_;
  for (;;) {
    const NtxPage& page = descendInto(path, offset);
    page.prefetch();
    int low = 0, high = page.count();
    while (low < high) {
      const int mid = (low + high) / 2;
      if (atOrAfter(page, mid))
        high = mid;
      else
        low = mid + 1;
    }
    path.push_back({offset, low});
    if (page.isLeaf()) return met;
    offset = page.child(low);
  }
}

// From a frame index that may be past its page's keys up to the next entry.
bool NtxTree::climbForward(TreePath& path) {
  while (!path.empty()) {
    if (path.back().index < store_.view(path.back().page).count()) return true;
    path.pop_back();
  }
  return false;
}

// From the first key of the last frame's page back to the entry before it.
bool NtxTree::climbBack(TreePath& path) {
  path.pop_back();
  while (!path.empty()) {
    if (path.back().index > 0) {
      --path.back().index;
      return true;
    }
    path.pop_back();
  }
  return false;
}

bool NtxTree::first(TreePath& path) {
  path.clear();
  descendLeftmost(path, root_);
  return climbForward(path);
}

bool NtxTree::last(TreePath& path) {
  path.clear();
  descendRightmost(path, root_);
  return path.back().index >= 0 || climbBack(path);
}

bool NtxTree::next(TreePath& path) {
  const NtxPage& page = store_.view(path.back().page);
  const int childIndex = ++path.back().index;
  if (!page.isLeaf()) descendLeftmost(path, page.child(childIndex));
  return climbForward(path);
}

bool NtxTree::prev(TreePath& path) {
  const NtxPage& page = store_.view(path.back().page);
  if (page.isLeaf()) {
    if (path.back().index == 0) return climbBack(path);
    --path.back().index;
    return true;
  }
  descendRightmost(path, page.child(path.back().index));
  return path.back().index >= 0 || climbBack(path);
}

bool NtxTree::seek(TreePath& path, const SeekTarget& target) {
  descendTo(path, target);
  return climbForward(path);
}

EntryView NtxTree::entry(const TreePath& path) {
  const NtxPage& page = store_.view(path.back().page);
  return {page.key(path.back().index), page.recno(path.back().index)};
}

bool NtxTree::empty() { return store_.view(root_).count() == 0; }

std::size_t NtxTree::pagesForChange() {
  TreePath path;
  descendLeftmost(path, root_);
  return 2 * path.size() + 2;
}

}  // namespace gm::table
