/*
 * Serves index pages from memory and carries changes back to the file. A lookup goes through
 * cached(); on a miss page() reads, decodes and remembers the page. During a change both paths
 * note the page in touched_, which holds it in the cache and later yields the list of changed
 * pages. New pages come from spares_, then the free list, then the end of the file. flush() or
 * keepChange() closes a change and turns its released pages into spares; flushPending() writes
 * what keepChange() left.
 */
#include "platform/table/ntx_page_store.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/table/ntx_error.h"
#include "platform/table/table_error.h"

namespace gm::table {

NtxPageStore::NtxPageStore(native::File& file, const std::string& path, const PageGeometry& geometry,
                           std::size_t capacity)
    : file_(file), path_(path), geometry_(geometry), cache_(capacity) {
  map_.attach(file_);
}

native::IoStatus NtxPageStore::readAt(std::uint64_t offset, void* out, std::size_t n, std::size_t& got) {
  if (map_.read(file_, offset, out, n)) {
    got = n;
    return {};
  }
  return file_.readAt(offset, out, n, got);
}

std::shared_ptr<NtxPage> NtxPageStore::cached(std::uint32_t offset) {
  const std::shared_ptr<NtxPage>* hit = cache_.find(offset);
  if (!hit) return nullptr;
  if (changing_) touch(offset, **hit);
  return *hit;
}

std::shared_ptr<NtxPage> NtxPageStore::page(std::uint32_t offset) {
  if (std::shared_ptr<NtxPage> hit = cached(offset)) return hit;
  if (offset < kNtxPageSize || offset % kNtxPageSize != 0)
    failCorrupt(path_, "page offset " + std::to_string(offset) + " is not a page of the file");
  std::array<unsigned char, kNtxPageSize> image;
  std::size_t got = 0;
  check(readAt(offset, image.data(), image.size(), got), xbase::GenCode::Read, path_);
  if (got < image.size()) failCorrupt(path_, "page offset " + std::to_string(offset) + " lies outside the file");
  // The page enters the cache only after decode() accepts it, so a damaged image is read and
  // refused again on the next request instead of being served.
  auto page = makePage(offset);
  if (const char* problem = page->decode(image.data()))
    failCorrupt(path_, std::string(problem) + " (page at offset " + std::to_string(offset) + ")");
  return remember(std::move(page));
}

std::shared_ptr<NtxPage> NtxPageStore::makePage(std::uint32_t offset) {
  return std::allocate_shared<NtxPage>(NtxPageAllocator<NtxPage>(memory_), geometry_, offset);
}

std::shared_ptr<NtxPage> NtxPageStore::remember(std::shared_ptr<NtxPage> page) {
  // add() must come first, because touch() sets its hold on the entry that add() fills.
  cache_.add(page);
  if (changing_) touch(page->offset(), *page);
  return page;
}

std::shared_ptr<NtxPage> NtxPageStore::takeFree() {
  if (freeHead_ == 0) return nullptr;
  std::shared_ptr<NtxPage> reused = page(freeHead_);
  if (reused->count() != 0) {
    freeHead_ = 0;
    return nullptr;
  }
  // The link to the next free page sits in child(0) and must be read before allocate() clears the
  // page. With 5120 linking to 2048, this returns page 5120 and leaves 2048 as the head.
  freeHead_ = reused->child(0);
  return reused;
}

std::shared_ptr<NtxPage> NtxPageStore::blank(std::uint32_t offset) {
  std::shared_ptr<NtxPage> page = cached(offset);
  if (!page) page = remember(makePage(offset));
  page->clear();
  return page;
}

std::shared_ptr<NtxPage> NtxPageStore::allocate() {
  if (!spares_.empty()) {
    const auto taken = spares_.begin() + static_cast<std::ptrdiff_t>(spareToTake());
    std::shared_ptr<NtxPage> spare = blank(*taken);
    spares_.erase(taken);
    allocated_.push_back(spare->offset());
    return spare;
  }
  if (std::shared_ptr<NtxPage> reused = takeFree()) {
    reused->clear();
    allocated_.push_back(reused->offset());
    return reused;
  }
  auto fresh = makePage(claimAtEnd(1));
  fresh->clear();
  allocated_.push_back(fresh->offset());
  return remember(std::move(fresh));
}

// A split takes two pages or more, all new to the change: a spare next to
// one the change took already joins its write (flush() writes neighbouring
// pages in one call); the first page of a change is one with a spare
// neighbour where there is one. Otherwise the spare let go last.
std::size_t NtxPageStore::spareToTake() const {
  const auto neighbours = [](std::uint32_t a, std::uint32_t b) { return a + kNtxPageSize == b || b + kNtxPageSize == a; };
  // With 1024-byte pages and spares 3072, 9216, 4096, a change that has allocated nothing takes
  // 4096, for its neighbour 3072; the next call then finds 3072 beside allocated_.back(). There
  // must be at least one spare, or the last line would wrap below zero.
  for (std::size_t i = spares_.size(); i-- > 0;)
    if (!allocated_.empty() && neighbours(spares_[i], allocated_.back())) return i;
  if (allocated_.empty())
    for (std::size_t i = spares_.size(); i-- > 0;)
      for (const std::uint32_t other : spares_)
        if (neighbours(spares_[i], other)) return i;
  return spares_.size() - 1;
}

std::uint32_t NtxPageStore::claimAtEnd(std::size_t pages) {
  if (!fileEndKnown_) {
    std::uint64_t size = 0;
    check(file_.size(size), xbase::GenCode::Read, path_);
    // Rounds a partial last page up and starts no earlier than the second page, since 0 stands for
    // the end of the free list and page() rejects it. With 1024-byte pages a size of 2500 gives
    // 3072, an empty file 1024.
    fileEnd_ = std::max<std::uint64_t>((size + kNtxPageSize - 1) / kNtxPageSize * kNtxPageSize, kNtxPageSize);
    fileEndKnown_ = true;
  }
  if (fileEnd_ + pages * kNtxPageSize > UINT32_MAX)
    failWith(tableError(xbase::GenCode::Limit, "Index file " + path_ + " is full", path_));
  const auto first = static_cast<std::uint32_t>(fileEnd_);
  fileEnd_ += pages * kNtxPageSize;
  return first;
}

bool NtxPageStore::reserve(std::size_t pages) {
  const std::uint32_t head = freeHead_;
  while (spares_.size() < pages) {
    const std::shared_ptr<NtxPage> free = takeFree();
    if (!free) break;
    spares_.push_back(free->offset());
  }
  if (spares_.size() >= pages) return freeHead_ != head;
  // Grown by at least this many pages at a time.
  constexpr std::size_t kGrowth = 16;
  const std::size_t more = std::max(pages - spares_.size(), kGrowth);
  const std::uint32_t first = claimAtEnd(more);
  std::vector<unsigned char>& empty = runImage_;
  empty.assign(more * kNtxPageSize, 0);
  if (const native::IoStatus written = file_.writeAt(first, empty.data(), empty.size()); !written.ok()) {
    fileEndKnown_ = false;  // part of it may have been written
    check(written, xbase::GenCode::Write, path_);
  }
  for (std::size_t i = 0; i < more; ++i) spares_.push_back(static_cast<std::uint32_t>(first + i * kNtxPageSize));
  return true;
}

void NtxPageStore::release(NtxPage& page) {
  page.clear();
  // An offset listed twice would become two spares, and two allocations would then share one page.
  if (!holds(released_, page.offset())) released_.push_back(page.offset());
}

const std::vector<NtxPage*>& NtxPageStore::changedPages() {
  changed_.clear();
  for (NtxPage* page : touched_)
    if (page->dirty() && !holds(released_, page->offset())) changed_.push_back(page);
  return changed_;
}

void NtxPageStore::flush() {
  fresh_.clear();
  inPlace_.clear();
  for (NtxPage* page : changedPages()) (isNew(page->offset()) ? fresh_ : inPlace_).push_back(page);
  const auto byOffset = [](const NtxPage* a, const NtxPage* b) { return a->offset() < b->offset(); };
  std::sort(fresh_.begin(), fresh_.end(), byOffset);
  std::sort(inPlace_.begin(), inPlace_.end(), byOffset);
  check(writeRuns(fresh_), xbase::GenCode::Write, path_);
  check(writeRuns(inPlace_), xbase::GenCode::Write, path_);
  // look() finds these pages because their holds last until endChange(), so this loop has to run
  // before it. Once clean and no longer held, they can be evicted.
  for (const std::uint32_t offset : released_) {
    cache_.look(offset)->setClean();
    spares_.push_back(offset);
  }
  allocated_.clear();
  endChange();
}

void NtxPageStore::keepChange() {
  // Offsets are kept rather than pointers, since the holds end here and a page released by a later
  // change may be evicted before flushPending().
  for (NtxPage* page : changedPages()) pending_.push_back(page->offset());
  for (const std::uint32_t offset : released_) {
    cache_.look(offset)->setClean();
    spares_.push_back(offset);
  }
  allocated_.clear();
  endChange();
}

native::IoStatus NtxPageStore::flushPending() {
  std::sort(pending_.begin(), pending_.end());
  pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
  fresh_.clear();
  // A page released since and not taken again is clean or evicted by now, so it is skipped.
  for (const std::uint32_t offset : pending_)
    if (NtxPage* page = cache_.look(offset); page && page->dirty()) fresh_.push_back(page);
  pending_.clear();
  return writeRuns(fresh_);
}

void NtxPageStore::freeSpares() {
  std::sort(spares_.begin(), spares_.end());
  for (const std::uint32_t offset : spares_) {
    std::shared_ptr<NtxPage> page = blank(offset);
    // Each page links to the head before it: spares 2048 and 5120 on an empty list give 5120, then
    // 2048, then 0.
    page->setChild(0, freeHead_);
    freeHead_ = offset;
  }
  spares_.clear();
}

// Runs of neighbouring pages (a split's new pages at the end of the file)
// go out in one write; a page alone goes out from its own image.
native::IoStatus NtxPageStore::writeRuns(const std::vector<NtxPage*>& pages) {
  std::vector<unsigned char>& run = runImage_;
  for (std::size_t i = 0; i < pages.size();) {
    // The pages must come sorted by offset, as both callers see to: with 1024-byte pages, 2048,
    // 3072 and 7168 go out as one write of two pages and one of a single page.
    std::size_t end = i + 1;
    while (end < pages.size() && pages[end]->offset() == pages[end - 1]->offset() + kNtxPageSize) ++end;
    const unsigned char* bytes = pages[i]->image();
    if (end - i > 1) {
      run.resize((end - i) * kNtxPageSize);
      for (std::size_t j = i; j < end; ++j) pages[j]->encode(run.data() + (j - i) * kNtxPageSize);
      bytes = run.data();
    }
    if (native::IoStatus written = file_.writeAt(pages[i]->offset(), bytes, (end - i) * kNtxPageSize); !written.ok())
      return written;
    // Pages turn clean only after their own run is written, so those from a failed write on stay
    // changed.
    for (std::size_t j = i; j < end; ++j) pages[j]->setClean();
    i = end;
  }
  return {};
}

void NtxPageStore::drop() {
  allocated_.clear();
  pending_.clear();
  fileEndKnown_ = false;
  // Must precede cache_.clear(), as endChange() reads the touched pages and releases their
  // entries.
  endChange();
  cache_.clear();
}

}  // namespace gm::table
