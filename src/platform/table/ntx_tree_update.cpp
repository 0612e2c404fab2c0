// NtxTree changes: insertion with page splits, removal with borrowing from
// a sibling or merging with it, and the copying that lets a change be
// written with a single page overwritten in place.
#include <algorithm>
#include <string>

#include "platform/table/ntx_error.h"
#include "platform/table/ntx_tree.h"

namespace gm::table {

bool NtxTree::insert(std::string_view key, std::uint32_t recno, bool unique) {
  TreePath path;
  if (unique && seek(path, {key}) && order_.compareKeys(entry(path).key, key) == 0) return false;
  if (descendTo(path, {key, recno})) return false;
  store_.view(path.back().page).insert(path.back().index, 0, recno, key);
  splitUpward(path);
  copyBelowTop(path);
  return true;
}

bool NtxTree::remove(std::string_view key, std::uint32_t recno) {
  TreePath path;
  if (!descendTo(path, {key, recno})) return false;
  climbForward(path);
  const int index = path.back().index;
  NtxPage* page = &store_.view(path.back().page);
  if (page->isLeaf()) {
    page->erase(index, index + 1);
  } else {
    // The entry's place goes to its predecessor, the last entry of the
    // subtree on its left, taken out of its leaf.
    descendRightmost(path, page->child(index));
    const int last = path.back().index;
    if (last < 0) failCorrupt(store_.path(), "an empty page inside the tree");
    NtxPage* leaf = &store_.view(path.back().page);
    page->setEntry(index, leaf->recno(last), leaf->key(last));
    leaf->erase(last, last + 1);
  }
  rebalanceUpward(path);
  copyBelowTop(path);
  return true;
}

void NtxTree::splitUpward(const TreePath& path) {
  const int maxItems = store_.geometry().maxItems;
  for (std::size_t level = path.size(); level-- > 0;) {
    NtxPage* page = &store_.view(path[level].page);
    if (page->count() <= maxItems) return;
    const int middle = page->count() / 2;
    const std::string separator(page->key(middle));
    const std::uint32_t separatorRecno = page->recno(middle);
    auto right = store_.allocate();
    right->assign(*page, middle + 1, page->count() + 1);
    page->erase(middle + 1, page->count() + 1);
    if (level == 0) {
      // The root page stays where it is: its left half moves out too, and
      // it keeps the separator alone.
      auto left = store_.allocate();
      left->assign(*page, 0, page->count() + 1);
      page->clear();
      page->insert(0, left->offset(), separatorRecno, separator);
      page->setChild(1, right->offset());
      return;
    }
    NtxPage* parent = &store_.view(path[level - 1].page);
    const int at = path[level - 1].index;
    parent->insert(at, page->offset(), separatorRecno, separator);
    parent->setChild(at + 1, right->offset());
  }
}

NtxPage* NtxTree::sibling(const TreePath& path, std::uint32_t offset, const NtxPage& page) {
  NtxPage& found = descendInto(path, offset);
  if (found.isLeaf() != page.isLeaf()) failCorrupt(store_.path(), "sibling pages on different levels");
  return &found;
}

void NtxTree::rebalanceUpward(const TreePath& path) {
  const int half = store_.geometry().halfPage;
  for (std::size_t level = path.size() - 1; level > 0; --level) {
    const TreePath upToHere(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(level) + 1);
    NtxPage* page = &store_.view(path[level].page);
    if (page->count() >= half) return;
    NtxPage* parent = &store_.view(path[level - 1].page);
    const int at = path[level - 1].index;
    NtxPage* left = nullptr;
    NtxPage* right = nullptr;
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
  // A root left without keys takes in its only child, staying where it is.
  NtxPage* root = &store_.view(root_);
  if (root->count() == 0 && !root->isLeaf()) {
    NtxPage* child = &store_.view(root->child(0));
    root->assign(*child, 0, child->count() + 1);
    store_.release(*child);
  }
}

// The parent of a page in the changed tree: a changed page that points at
// it, else (its parent unchanged) the page above it on the change's path.
std::uint32_t NtxTree::parentOf(std::uint32_t offset, const std::vector<NtxPage*>& changed,
                                const TreePath& path) const {
  for (const NtxPage* page : changed)
    for (int i = 0; !page->isLeaf() && i <= page->count(); ++i)
      if (page->child(i) == offset) return page->offset();
  for (std::size_t i = 1; i < path.size(); ++i)
    if (path[i].page == offset) return path[i - 1].page;
  failCorrupt(store_.path(), "a changed page outside the tree");
}

// A change that touched several pages on disk would leave entries out of
// reach (or reached twice) if the process were killed between their
// writes. So only the highest of them - the lowest page above every page
// the change touched - is overwritten in place; every changed page below
// it, and every page between, goes to a new page, the old one being let
// go. The new pages are written first, so the one write of the top page
// switches the tree from its old state to its new one. The chains and
// moves live in the tree's scratch lists, so a change allocates nothing
// here once they have grown.
// A batched change (ntx_page_store.h) writes nothing yet and needs no copies.
void NtxTree::copyBelowTop(const TreePath& path) {
  if (store_.batched()) return;
  const std::vector<NtxPage*>& changed = store_.changedPages();
  const auto inPlace = [&](const NtxPage* page) { return !store_.isNew(page->offset()); };
  if (std::count_if(changed.begin(), changed.end(), inPlace) < 2) return;  // already one write
  // From each page changed in place up to the root, one chain after
  // another in chainPages_; chainEnds_ marks where each ends.
  std::vector<std::uint32_t>& pages = scratch_.chainPages;
  std::vector<std::size_t>& ends = scratch_.chainEnds;
  pages.clear();
  ends.clear();
  for (const NtxPage* page : changed) {
    if (!inPlace(page)) continue;
    const std::size_t start = pages.size();
    pages.push_back(page->offset());
    while (pages.back() != root_) {
      if (pages.size() - start > kMaxTreeDepth) failCorrupt(store_.path(), "the tree has a cycle");
      pages.push_back(parentOf(pages.back(), changed, path));
    }
    ends.push_back(pages.size());
  }
  const auto chainStart = [&](std::size_t chain) { return chain == 0 ? 0 : ends[chain - 1]; };
  // The chains end in the root; the top is the last page they all share.
  const auto atLevel = [&](std::size_t chain, std::size_t level) -> std::uint32_t {
    const std::size_t length = ends[chain] - chainStart(chain);
    return level < length ? pages[ends[chain] - 1 - level] : 0;
  };
  std::size_t common = 1;
  const auto shared = [&](std::size_t level) {
    for (std::size_t chain = 1; chain < ends.size(); ++chain)
      if (atLevel(chain, level) != atLevel(0, level)) return false;
    return atLevel(0, level) != 0;
  };
  while (shared(common)) ++common;
  std::vector<CopyMove>& moves = scratch_.moves;
  moves.clear();
  for (std::size_t chain = 0; chain < ends.size(); ++chain) {
    const std::size_t first = chainStart(chain), length = ends[chain] - first;
    for (std::size_t i = 0; i + common < length; ++i)
      if (!store_.isNew(pages[first + i])) moves.push_back({length - 1 - i, pages[first + i], pages[first + i + 1]});
  }
  // Deepest first, so that a page is copied after its children point
  // into their own copies.
  std::sort(moves.begin(), moves.end(), [](const CopyMove& a, const CopyMove& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.page < b.page;
  });
  moves.erase(std::unique(moves.begin(), moves.end(),
                          [](const CopyMove& a, const CopyMove& b) { return a.page == b.page; }),
              moves.end());
  for (const CopyMove& move : moves) {
    NtxPage* page = &store_.view(move.page);
    NtxPage* parent = &store_.view(move.parent);
    auto copy = store_.allocate();
    copy->assign(*page, 0, page->count() + 1);
    int i = 0;
    while (i <= parent->count() && parent->child(i) != move.page) ++i;
    if (i > parent->count()) failCorrupt(store_.path(), "a changed page outside the tree");
    parent->setChild(i, copy->offset());
    store_.release(*page);
  }
}

void NtxTree::merge(NtxPage& parent, int separator, NtxPage& left, NtxPage& right) {
  left.setEntry(left.count(), parent.recno(separator), parent.key(separator));
  left.append(right, 0, right.count() + 1);
  parent.erase(separator, separator + 1);
  parent.setChild(separator, left.offset());
  store_.release(right);
}

// A borrow evens out the two pages rather than moving a single key, so
// that removals running through neighbouring keys (records removed in key
// order) do not borrow again at the next key: the change writes the same
// three pages whatever it moves.
int NtxTree::keysToBorrow(const NtxPage& page, const NtxPage& sibling) {
  return std::max(1, (sibling.count() - page.count()) / 2);
}

void NtxTree::borrowFromLeft(NtxPage& parent, int child, NtxPage& left, NtxPage& page) {
  const int n = left.count(), k = keysToBorrow(page, left);
  page.insert(0, left.child(n), parent.recno(child - 1), parent.key(child - 1));
  for (int i = n - 1; i > n - k; --i) page.insert(0, left.child(i), left.recno(i), left.key(i));
  parent.setEntry(child - 1, left.recno(n - k), left.key(n - k));
  left.erase(n - k + 1, n + 1);
}

void NtxTree::borrowFromRight(NtxPage& parent, int child, NtxPage& page, NtxPage& right) {
  const int end = page.count(), k = keysToBorrow(page, right);
  page.setEntry(end, parent.recno(child), parent.key(child));
  page.append(right, 0, k - 1);
  page.insert(end + k, right.child(k - 1), 0, {});
  parent.setEntry(child, right.recno(k - 1), right.key(k - 1));
  right.erase(0, k);
}

}  // namespace gm::table
