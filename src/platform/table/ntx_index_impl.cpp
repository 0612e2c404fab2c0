#include "platform/table/ntx_index_impl.h"

#include <algorithm>
#include <array>

#include "platform/table/ntx_build.h"
#include "platform/table/ntx_error.h"
#include "platform/table/table_error.h"

namespace gm::table {

IndexDefinition definitionOf(const NtxHeader& header) {
  IndexDefinition d;
  d.keyExpression = header.keyExpression;
  d.forExpression = header.forExpression;
  d.keyLength = header.geometry.keyLength;
  d.keyDecimals = header.keyDecimals;
  d.unique = header.unique;
  d.descending = header.descending;
  return d;
}

ScopedIndexLock::ScopedIndexLock(native::File& file, bool shared, native::File::LockKind kind) : file_(file) {
  if (!shared) return;
  status_ = native::lockAsWaiter(file_, kNtxLockOffset, kNtxWaiterMark, kind);
  held_ = status_.ok();
}

ScopedIndexLock::~ScopedIndexLock() {
  if (held_) file_.unlock(kNtxLockOffset, 1);
}

NtxIndex::Impl::Impl(std::string path, native::File file, const NtxHeader& header, native::File::Access access,
                     native::File::Share share)
    : path_(std::move(path)),
      file_(std::move(file)),
      header_(header),
      definition_(definitionOf(header)),
      writable_(access == native::File::Access::ReadWrite),
      shared_(share != native::File::Share::Exclusive),
      store_(file_, path_, header_.geometry),
      tree_(store_, KeyOrder(header_.descending)) {
  tree_.setRoot(header_.root);
  store_.setFreeHead(header_.nextFree);
  // A flagged file is built again by the first operation.
  headerStale_ = (header_.signature & kNtxFlagChangesPending) != 0;
  if (shared_) lease_.emplace(file_, kNtxLockOffset, kNtxWaiterMark, [this] { endLease(); });
}

// A file found flagged is built again under the write lock, a read taking
// it for that.
NtxIndex::Impl::Operation::Operation(Impl& impl, native::File::LockKind kind) : impl_(impl), kind_(kind) {
  take(kind);
  if (impl.needsRebuild()) {
    if (!impl.entrySource_ || (!impl.writable_ && !impl.shared_)) failCorrupt(impl.path_, "a change to it was cut short");
    if (!impl.writable_) {
      lease_.reset();
      impl.lease_->release();
      impl.rebuildThroughWritableOpen();
      take(kind);
      if (impl.needsRebuild()) failCorrupt(impl.path_, "a change to it was cut short");
    } else {
      if (lease_ && kind == native::File::LockKind::Read) {
        lease_.reset();
        take(native::File::LockKind::Write);
      }
      if (impl.needsRebuild()) impl.rebuild(impl.file_);
    }
  }
  if (kind != native::File::LockKind::Write) return;
  const bool batched = lease_ && lease_->kept() && impl.entrySource_;
  if (batched) impl.header_.signature |= kNtxFlagChangesPending;
  impl.store_.startChange(batched);
}

void NtxIndex::Impl::Operation::take(native::File::LockKind kind) {
  if (impl_.shared_) {
    lease_.emplace(*impl_.lease_, kind);
    check(lease_->status(), xbase::GenCode::Lock, impl_.path_);
    if (lease_->firstWrite()) impl_.versionWritten_ = false;
  }
  impl_.refreshHeader(lease_ && lease_->fresh());
}

// A failed change drops the cache, the batch's kept changes with it: a
// flag on disk is then one this open must build again from.
NtxIndex::Impl::Operation::~Operation() {
  if (reserving_) {
    impl_.store_.endChange();
    return;
  }
  if (kind_ == native::File::LockKind::Write && !finished_) {
    impl_.store_.drop();
    impl_.headerStale_ = true;
    impl_.pathValid_ = false;
    impl_.markOnDisk_ = false;
  }
}

void NtxIndex::Impl::Operation::reserve(std::size_t changes) {
  reserving_ = true;
  impl_.reserve(changes);
  reserving_ = false;
}

void NtxIndex::Impl::Operation::finish(bool changed) {
  if (changed) (impl_.store_.batched() ? impl_.keepChange() : impl_.commitChange());
  impl_.store_.endChange();
  finished_ = true;
}

void NtxIndex::Impl::refreshHeader(bool reread) {
  if (!reread && !headerStale_) return;
  std::array<unsigned char, ntx_header::kCheckedSize> bytes;
  std::size_t got = 0;
  check(store_.readAt(0, bytes.data(), bytes.size(), got), xbase::GenCode::Read, path_);
  if (got < bytes.size()) failCorrupt(path_, "the header is cut short");
  NtxHeader fresh = header_;
  if (const char* problem = decodeHeaderState(bytes.data(), fresh)) failCorrupt(path_, problem);
  if (headerStale_ || fresh.version != header_.version || fresh.root != header_.root ||
      fresh.nextFree != header_.nextFree) {
    store_.drop();
    pathValid_ = false;
  }
  header_ = std::move(fresh);
  tree_.setRoot(header_.root);
  store_.setFreeHead(header_.nextFree);
  headerStale_ = false;
}

// The header state goes first, so that a process killed half-way still
// tells the others that their cached pages are old, and names the free list
// without the pages the change takes. Then the pages (NtxPageStore::flush:
// the one page overwritten in place switches the tree).
void NtxIndex::Impl::commitChange() {
  if (!versionWritten_ || store_.freeHead() != header_.nextFree) writeHeaderState();
  store_.flush();
  pathValid_ = false;
}

// The first change of a batch writes the header state with the flag (as
// an unbatched change writes it with the version); later ones only when
// the free list moved.
void NtxIndex::Impl::keepChange() {
  if (!markOnDisk_ || store_.freeHead() != header_.nextFree) writeHeaderState();
  store_.keepChange();
  pathValid_ = false;
}

// It may run in the reaper thread, where no error can be raised: a
// failure is left for the flag to tell.
void NtxIndex::Impl::endLease() noexcept {
  if (!markOnDisk_) return;
  if (store_.flushPending().ok()) {
    header_.signature &= static_cast<std::uint16_t>(~kNtxFlagChangesPending);
    if (putHeaderState(file_).ok()) return;
  }
  store_.drop();
  headerStale_ = true;
  markOnDisk_ = false;
}

// The new tree goes after the end of the file: pages inside it may be
// another open's spare pages, which it will take for its changes. The old
// tree's pages and the free list are lost to reuse. Until the header
// names the new root, the flag stays: a process killed meanwhile leaves
// the work to the next one.
void NtxIndex::Impl::rebuild(native::File& file) {
  try {
    const EntryBuffer entries = entrySource_(definition_);
    store_.drop();
    std::uint64_t size = 0;
    check(file.size(size), xbase::GenCode::Read, path_);
    const std::uint64_t end = std::max<std::uint64_t>((size + kNtxPageSize - 1) / kNtxPageSize * kNtxPageSize, kNtxPageSize);
    header_.root = writeTree(file, path_, header_.geometry, entries,
                             sortEntries(entries, header_.descending, header_.unique), end);
    header_.signature &= static_cast<std::uint16_t>(~kNtxFlagChangesPending);
    store_.setFreeHead(0);
    versionWritten_ = false;
    writeHeaderState(&file);
  } catch (...) {
    headerStale_ = true;
    throw;
  }
  tree_.setRoot(header_.root);
  pathValid_ = false;
}

void NtxIndex::Impl::rebuildThroughWritableOpen() {
  native::File writable;
  check(native::File::open(path_, native::File::Access::ReadWrite, native::File::Share::Shared, writable),
        xbase::GenCode::Open, path_);
  const ScopedIndexLock lock(writable, true, native::File::LockKind::Write);
  check(lock.status(), xbase::GenCode::Lock, path_);
  refreshHeader(true);
  if (needsRebuild()) rebuild(writable);
}

void NtxIndex::Impl::reserve(std::size_t changes) {
  if (store_.reserve(changes * tree_.pagesForChange())) writeHeaderState();
}

// The spare pages (ntx_page_store.h) go on the free list for the next
// open: written as free pages first, then the header that heads the list
// with them. When that fails they are only lost to reuse.
void NtxIndex::Impl::giveBackSpares() {
  if (!writable_ || !store_.hasSpares()) return;
  try {
    Operation op(*this, native::File::LockKind::Write);
    store_.freeSpares();
    store_.flush();
    writeHeaderState();
    op.finish(false);
  } catch (const xbase::RuntimeError&) {
    // The index itself is whole: nothing to report.
  }
}

// The version moves once per write lease: no other process reads before
// the lease ends, and then it finds the version moved.
void NtxIndex::Impl::writeHeaderState(native::File* file) {
  check(putHeaderState(file ? *file : file_), xbase::GenCode::Write, path_);
}

native::IoStatus NtxIndex::Impl::putHeaderState(native::File& file) {
  if (!versionWritten_) header_.version = static_cast<std::uint16_t>(header_.version + 1);
  header_.nextFree = store_.freeHead();
  std::array<unsigned char, ntx_header::kStateSize> state;
  encodeHeaderState(header_, state.data());
  const native::IoStatus written = file.writeAt(0, state.data(), state.size());
  if (!written.ok()) return written;
  versionWritten_ = true;
  markOnDisk_ = (header_.signature & kNtxFlagChangesPending) != 0;
  return {};
}

void NtxIndex::Impl::requireWritable() const {
  if (!writable_) {
    xbase::Error e = tableError(xbase::GenCode::ReadOnly, "Index " + path_ + " is open read-only", path_);
    e.subCode = kNtxSubCodeReadOnly;
    failWith(std::move(e));
  }
}

void NtxIndex::Impl::requireWritable(std::string_view key) const {
  requireWritable();
  if (key.size() != static_cast<std::size_t>(definition_.keyLength))
    failWith(tableError(xbase::GenCode::Arg, "Key of the wrong length for index " + path_, path_));
}

bool NtxIndex::Impl::land(bool found, int direction) {
  if (!found) {
    toEnd();
    return false;
  }
  const EntryView e = tree_.entry(cursorPath_);
  if (direction != 0 && !eof_ && tree_.order().compareEntries(e.key, e.recno, key_, recno_) * direction <= 0)
    failCorrupt(path_, "the tree reaches a page twice");
  key_.assign(e.key);
  recno_ = e.recno;
  eof_ = bof_ = false;
  pathValid_ = true;
  return true;
}

void NtxIndex::Impl::toEnd() {
  cursorPath_.clear();
  pathValid_ = false;
  key_.clear();
  recno_ = 0;
  eof_ = true;
  bof_ = tree_.empty();
}

// Finds the cursor's entry again after the tree changed; true when it is
// still there. Otherwise the path points at the entry after it, or is
// empty when there is none.
bool NtxIndex::Impl::refind() {
  const bool positioned = tree_.seek(cursorPath_, {key_, recno_});
  pathValid_ = true;
  if (!positioned) return false;
  const EntryView e = tree_.entry(cursorPath_);
  return e.recno == recno_ && e.key == key_;
}

}  // namespace gm::table
