// NtxTree changes: insertion with page splits, removal with borrowing from
// a sibling or merging with it.
#include <string>

#include "platform/table/ntx_error.h"
#include "platform/table/ntx_tree.h"

namespace gm::table {

bool NtxTree::holds(const TreePath& path, std::string_view key, std::uint32_t recno) {
  TreePath probe = path;
  if (!climbForward(probe)) return false;
  const IndexEntry found = entry(probe);
  return order_.compareEntries(found.key, found.recno, key, recno) == 0;
}

bool NtxTree::insert(std::string_view key, std::uint32_t recno, bool unique) {
  TreePath path;
  if (unique && seek(path, {key}) && order_.compareKeys(entry(path).key, key) == 0) return false;
  descendTo(path, {key, recno});
  if (holds(path, key, recno)) return false;
  store_.page(path.back().page)->insert(path.back().index, 0, recno, key);
  splitUpward(path);
  return true;
}

bool NtxTree::remove(std::string_view key, std::uint32_t recno) {
  TreePath path;
  descendTo(path, {key, recno});
  if (!holds(path, key, recno)) return false;
  climbForward(path);
  const int index = path.back().index;
  auto page = store_.page(path.back().page);
  if (page->isLeaf()) {
    page->erase(index, index + 1);
  } else {
    // The entry's place goes to its predecessor, the last entry of the
    // subtree on its left, taken out of its leaf.
    descendRightmost(path, page->child(index));
    const int last = path.back().index;
    if (last < 0) failCorrupt(store_.path(), "an empty page inside the tree");
    auto leaf = store_.page(path.back().page);
    page->setEntry(index, leaf->recno(last), leaf->key(last));
    leaf->erase(last, last + 1);
  }
  rebalanceUpward(path);
  return true;
}

void NtxTree::splitUpward(const TreePath& path) {
  const int maxItems = store_.geometry().maxItems;
  for (std::size_t level = path.size(); level-- > 0;) {
    auto page = store_.page(path[level].page);
    if (page->count() <= maxItems) return;
    const int middle = page->count() / 2;
    const std::string separator(page->key(middle));
    const std::uint32_t separatorRecno = page->recno(middle);
    auto right = store_.allocate();
    right->assign(*page, middle + 1, page->count() + 1);
    page->erase(middle + 1, page->count() + 1);
    if (level == 0) {
      auto newRoot = store_.allocate();
      newRoot->insert(0, page->offset(), separatorRecno, separator);
      newRoot->setChild(1, right->offset());
      root_ = newRoot->offset();
      return;
    }
    auto parent = store_.page(path[level - 1].page);
    const int at = path[level - 1].index;
    parent->insert(at, page->offset(), separatorRecno, separator);
    parent->setChild(at + 1, right->offset());
  }
}

std::shared_ptr<NtxPage> NtxTree::sibling(const TreePath& path, std::uint32_t offset, const NtxPage& page) {
  auto found = descendInto(path, offset);
  if (found->isLeaf() != page.isLeaf()) failCorrupt(store_.path(), "sibling pages on different levels");
  return found;
}

void NtxTree::rebalanceUpward(const TreePath& path) {
  const int half = store_.geometry().halfPage;
  for (std::size_t level = path.size() - 1; level > 0; --level) {
    const TreePath upToHere(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(level) + 1);
    auto page = store_.page(path[level].page);
    if (page->count() >= half) return;
    auto parent = store_.page(path[level - 1].page);
    const int at = path[level - 1].index;
    std::shared_ptr<NtxPage> left, right;
    if (at > 0) {
      left = sibling(upToHere, parent->child(at - 1), *page);
      if (left->count() > half) return borrowFromLeft(*parent, at, *left, *page);
    }
    if (at < parent->count()) {
      right = sibling(upToHere, parent->child(at + 1), *page);
      if (right->count() > half) return borrowFromRight(*parent, at, *page, *right);
    }
    if (left)
      merge(*parent, at - 1, *left, *page);
    else if (right)
      merge(*parent, at, *page, *right);
    else
      failCorrupt(store_.path(), "a branch page without keys");
  }
  auto root = store_.page(root_);
  if (root->count() == 0 && !root->isLeaf()) {
    root_ = root->child(0);
    store_.release(*root);
  }
}

void NtxTree::merge(NtxPage& parent, int separator, NtxPage& left, NtxPage& right) {
  left.setEntry(left.count(), parent.recno(separator), parent.key(separator));
  left.append(right, 0, right.count() + 1);
  parent.erase(separator, separator + 1);
  parent.setChild(separator, left.offset());
  store_.release(right);
}

void NtxTree::borrowFromLeft(NtxPage& parent, int child, NtxPage& left, NtxPage& page) {
  const int last = left.count() - 1;
  page.insert(0, left.child(last + 1), parent.recno(child - 1), parent.key(child - 1));
  parent.setEntry(child - 1, left.recno(last), left.key(last));
  left.erase(last + 1, last + 2);
}

void NtxTree::borrowFromRight(NtxPage& parent, int child, NtxPage& page, NtxPage& right) {
  const int end = page.count();
  page.setEntry(end, parent.recno(child), parent.key(child));
  page.insert(end + 1, right.child(0), 0, {});
  parent.setEntry(child, right.recno(0), right.key(0));
  right.erase(0, 1);
}

}  // namespace gm::table
