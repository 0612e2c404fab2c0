// The pages of one open NTX file: a cache of decoded pages over the file
// (NtxPageCache), page allocation from the free list or the end of the file, and
// write-back of changed pages. Pages and the header state are read
// through a memory map of the file where its file system allows one
// (native/file_map.h: it sees what other processes wrote as pread would),
// so a read under the index lock costs no system call.
//
// A change's pages go out in an order that keeps every entry reachable if
// the process is killed between two writes: first the pages new to the
// change, which nothing on disk reaches yet; then the pages changed in
// place (the tree makes that a single page, see NtxTree). The pages the
// change let go are not written: once the change is written nothing on
// disk reaches them, nobody else knows them, and they serve this open's
// next changes first (spare pages); freeSpares() puts those left over on
// the free list when the index is closed. A process killed meanwhile only
// loses them to reuse. So no page the tree on disk may still reach is
// reused or overwritten before the switch. A free-list page found holding
// keys was taken by a change cut short before its header was written: the
// list is given up (its pages are lost to reuse, not to the tree) and new
// pages come from the end.
//
// A batched change (one of a write lease, see NtxIndex) writes nothing:
// keepChange() leaves its pages in the cache, changed, and lets its
// released pages serve at once - the header's changes-pending flag says
// the tree on disk is not to be trusted meanwhile - and flushPending()
// writes every page the batch changed, in file order, neighbours in one
// write.
//
// Used by NtxTree (through NtxIndex, which owns both). The cache is only as
// good as the caller's knowledge that no other process changed the file:
// NtxIndex drops it when the header version moved. Pages live in the
// store's page memory (ntx_page_memory.h) and are handed out as shared
// pointers; a page someone holds or that has unwritten changes is never
// evicted, so the cache may briefly hold more than its capacity.
// Errors raise through xbase::raise(): a page that cannot be one is
// GenCode::Corruption, a failed read or write GenCode::Read / Write.
// Not thread-safe.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/file.h"
#include "platform/native/file_map.h"
#include "platform/table/ntx_page.h"
#include "platform/table/ntx_page_cache.h"
#include "platform/table/ntx_page_memory.h"

namespace gm::table {

class NtxPageStore {
 public:
  // 16384 pages, about 22 MB at most (a decoded page takes some 1.3 KB):
  // the whole of an order of some 200,000 records, so seeks in it read no
  // page twice while nobody changes it.
  static constexpr std::size_t kDefaultCapacity = 16384;

  // `file` and `path` must outlive the store.
  NtxPageStore(native::File& file, const std::string& path, const PageGeometry& geometry,
               std::size_t capacity = kDefaultCapacity);

  const PageGeometry& geometry() const { return geometry_; }
  // Reads n bytes of the file at the offset (through the map when it can
  // serve them); `got` is how many the file held.
  native::IoStatus readAt(std::uint64_t offset, void* out, std::size_t n, std::size_t& got);
  // Lets the file go (before it is closed).
  void detach() { map_.reset(); }
  const std::string& path() const { return path_; }

  std::shared_ptr<NtxPage> page(std::uint32_t offset);
  // The same page without a share of it, for a look that ends before the
  // next call of the store - or, during a change, with the change: the
  // store keeps every page it handed out until the change ends.
  NtxPage& view(std::uint32_t offset) {
    if (NtxPage* hit = cache_.look(offset)) {
      if (changing_) touch(offset, *hit);
      return *hit;
    }
    return *page(offset);
  }

  // Changes: startChange() first, then allocate/release, then flush(). The
  // file's size is asked when a change needs a page from its end, once for
  // as long as the cache is kept (no other process has changed the file).
  void startChange(bool batched) {
    changing_ = true;
    batched_ = batched;
  }
  // Whether the change in progress is one of a batch (see above).
  bool batched() const { return batched_; }
  // Ends a change that changed nothing (flush() ends the others).
  void endChange() {
    for (const NtxPage* page : touched_) cache_.release(page->offset());
    touched_.clear();
    released_.clear();
    changing_ = false;
  }
  std::uint32_t freeHead() const { return freeHead_; }
  void setFreeHead(std::uint32_t offset) { freeHead_ = offset; }
  // An empty page: a spare page (spareToTake()), the head of the free
  // list, or a new page at the end.
  std::shared_ptr<NtxPage> allocate();
  // Whether the page was allocated by the change in progress.
  bool isNew(std::uint32_t offset) const { return holds(allocated_, offset); }
  // Empties the page; it becomes a spare page once the change is written.
  void release(NtxPage& page);
  // The pages the change in progress changed and keeps in the tree (held
  // by the store until the change ends; the list until the next call).
  const std::vector<NtxPage*>& changedPages();
  // Writes every changed page: the pages allocated by this change, then
  // the ones changed in place, each group in file order, neighbouring pages
  // in one write - so a write that fails on a new page (a full disk) leaves
  // the tree on disk as it was. The released pages become spare pages.
  void flush();
  bool hasSpares() const { return !spares_.empty(); }
  // Makes at least `pages` spare pages: taken from the head of the free
  // list, else written empty at the end of the file (a few more than
  // asked, in one write), so that the changes to come take no page the
  // file lacks - a full disk fails here, before anything is changed.
  // Returns whether the free list's head moved or the file grew: the
  // header state must say so before any page is written.
  bool reserve(std::size_t pages);
  // Ends a batched change: its pages stay changed in the cache until
  // flushPending(); its released pages are spare pages at once.
  void keepChange();
  // Writes the pages the kept changes changed; returns the failure rather
  // than raising it (the end of a lease may run in the reaper thread).
  native::IoStatus flushPending();
  // Inside a change: the spare pages join the free list (written by flush()).
  void freeSpares();
  // Forgets every cached page, changes included (kept ones too).
  void drop();

 private:
  // The cached page (noted as touched by a change in progress), or null.
  std::shared_ptr<NtxPage> cached(std::uint32_t offset);
  // A new page object in the store's page memory.
  std::shared_ptr<NtxPage> makePage(std::uint32_t offset);
  std::shared_ptr<NtxPage> remember(std::shared_ptr<NtxPage> page);
  // Notes a page handed out during a change, held in the cache until the
  // change ends (without a look into the page, which may not be in the
  // processor's cache yet).
  void touch(std::uint32_t offset, NtxPage& page) {
    if (cache_.hold(offset)) touched_.push_back(&page);
  }
  // The place in spares_ of the spare allocate() takes.
  std::size_t spareToTake() const;
  // Takes the head of the free list; null when the list is empty or given up.
  std::shared_ptr<NtxPage> takeFree();
  // The page at the offset emptied, without reading it (its content is
  // of no use).
  std::shared_ptr<NtxPage> blank(std::uint32_t offset);
  // Stops at the first failed write and returns it.
  native::IoStatus writeRuns(const std::vector<NtxPage*>& pages);
  // The offset of `pages` new pages at the end of the file, taken for the
  // caller (the file's size is asked once while the cache is kept).
  std::uint32_t claimAtEnd(std::size_t pages);
  // A change's pages are few (about two a level of the tree), so its lists
  // are searched straight through.
  static bool holds(const std::vector<std::uint32_t>& offsets, std::uint32_t offset) {
    return std::find(offsets.begin(), offsets.end(), offset) != offsets.end();
  }

  native::File& file_;
  native::FileMap map_;
  const std::string& path_;
  PageGeometry geometry_;
  std::shared_ptr<NtxPageMemory> memory_ = std::make_shared<NtxPageMemory>();
  NtxPageCache cache_;
  std::vector<std::uint32_t> allocated_;  // by the change in progress
  std::vector<NtxPage*> touched_;                  // pages handed out during the change
  std::vector<std::uint32_t> released_;   // by the change in progress, each once
  std::vector<std::uint32_t> spares_;              // let go by written changes
  std::vector<NtxPage*> changed_;                  // changedPages()' list
  std::vector<std::uint32_t> pending_;             // changed by kept changes (repeats allowed)
  std::vector<NtxPage*> fresh_, inPlace_;          // flush()'s lists
  std::vector<unsigned char> runImage_;  // writeRuns()' buffer, kept for the next change
  bool changing_ = false;
  bool batched_ = false;
  std::uint32_t freeHead_ = 0;
  std::uint64_t fileEnd_ = 0;
  bool fileEndKnown_ = false;
};

}  // namespace gm::table
