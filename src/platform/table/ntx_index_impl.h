// The state behind NtxIndex: the open file, its header, the page store and
// tree, the cursor, and the per-operation discipline that keeps them true
// to a file other processes change.
//
// Every operation runs inside an Operation: it takes the read or write lock
// of byte kNtxLockOffset (not for an exclusive open, which no other process
// can share), re-reads the header state, and when the version word, root or
// free list moved drops the cached pages and marks the cursor path stale; a
// stale cursor finds its entry again by (key, recno), or the entry after it
// when it is gone. A shared open holds its lock as a lease
// (native/read_lease.h) across a run of operations: while it holds, nobody
// changed the file, and the header is not read again. A change takes the
// write lock (a write lease, which serves reads too), writes the header
// state - with the version bumped once per lease, since nobody reads before
// the lease ends - then its pages; a change that fails half-way drops the
// cache so that nothing unwritten is trusted.
//
// An index that can be built again from its table (an entry source was
// given) batches the changes of a write lease instead: the first one sets
// the changes-pending flag with the header state it writes anyway, the
// changes stay in the page cache, and the lease's end step writes their
// pages and then the header without the flag. Whoever reads the header and
// finds the flag set by another (its writer was killed, or the end step
// failed) builds the tree again from the table under the write lock,
// after the end of the file, and clears it.
//
// Private to ntx_index*.cpp. Not thread-safe.
#pragma once

#include <optional>
#include <string>

#include "platform/native/file.h"
#include "platform/native/read_lease.h"
#include "platform/table/ntx_index.h"
#include "platform/table/ntx_layout.h"
#include "platform/table/ntx_page_store.h"
#include "platform/table/ntx_tree.h"

namespace gm::table {

class NtxIndex::Impl {
 public:
  Impl(std::string path, native::File file, const NtxHeader& header, native::File::Access access,
       native::File::Share share);

  std::string path_;
  native::File file_;
  NtxHeader header_;
  IndexDefinition definition_;
  bool writable_;
  bool shared_;
  bool headerStale_ = false;
  // The version was moved in the present write lease (an exclusive open:
  // since it was opened; nobody else can have the file meanwhile).
  bool versionWritten_ = false;
  // The header on disk holds the changes-pending flag this open set: its
  // write lease has changes in the cache.
  bool markOnDisk_ = false;
  EntrySource entrySource_;
  NtxPageStore store_;
  NtxTree tree_;
  std::optional<native::ReadLease> lease_;  // shared opens

  // The cursor: its entry, and the path to it while that is known good.
  TreePath cursorPath_;
  bool pathValid_ = false;
  std::string key_;
  std::uint32_t recno_ = 0;
  bool eof_ = true;
  bool bof_ = true;

  class Operation;

  // Reads the header state again when `reread` (the lock was just taken)
  // or after a failed change.
  void refreshHeader(bool reread);
  void commitChange();
  // Ends a batched change (see above).
  void keepChange();
  // The lease's end step: the batch's pages, then the header without the
  // flag. A failure leaves the flag for the next operation to find.
  void endLease() noexcept;
  // The header read last has a flag this open did not set.
  bool needsRebuild() const { return (header_.signature & kNtxFlagChangesPending) != 0 && !markOnDisk_; }
  // Builds the tree again from the entry source (see above), writing
  // through `file` (an open of the same file).
  void rebuild(native::File& file);
  // The same for an open that cannot write: through an open of its own for
  // writing, under that open's write lock (this open holds no lock).
  void rebuildThroughWritableOpen();
  // Inside a change: spare pages for `changes` changes of the tree
  // (NtxPageStore::reserve), the header state written when that moved it.
  void reserve(std::size_t changes);
  // The header state, written through `file` (by default this open's).
  void writeHeaderState(native::File* file = nullptr);
  // The same, returning a failure instead of raising it.
  native::IoStatus putHeaderState(native::File& file);
  void giveBackSpares();
  void requireWritable() const;
  // ...and a key of the order's length.
  void requireWritable(std::string_view key) const;
  // Takes the entry the path reaches as the cursor's (or goes to the end
  // when not `found`). A step (`direction` ±1) must move past the entry
  // the cursor was on in the order's direction: anything else means the
  // tree reaches one page twice (a shared subtree), and is damage - so no
  // walk of a damaged file takes more steps than it has entries.
  bool land(bool found, int direction = 0);
  void toEnd();
  bool refind();
  bool matches(std::string_view key) const { return tree_.order().compareKeys(key_, key) == 0; }
};

class NtxIndex::Impl::Operation {
 public:
  Operation(Impl& impl, native::File::LockKind kind);
  ~Operation();
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
  // Room for the changes to come (Impl::reserve): a failure there leaves
  // the tree and the cache as they were, a batch's kept changes included.
  void reserve(std::size_t changes);
  // Ends a change: writes it when `changed`.
  void finish(bool changed);

 private:
  // Takes the lock for `kind` and reads the header when it was just taken.
  void take(native::File::LockKind kind);

  Impl& impl_;
  native::File::LockKind kind_;
  std::optional<native::ReadLease::Hold> lease_;
  bool finished_ = false;
  bool reserving_ = false;
};

// The index lock held for a scope (an open or a build of a shared file;
// none for an exclusive one), waited for as every rival of a lease waits
// (native::lockAsWaiter). Check status() after construction.
class ScopedIndexLock {
 public:
  ScopedIndexLock(native::File& file, bool shared, native::File::LockKind kind);
  ~ScopedIndexLock();
  ScopedIndexLock(const ScopedIndexLock&) = delete;
  ScopedIndexLock& operator=(const ScopedIndexLock&) = delete;
  const native::IoStatus& status() const { return status_; }

 private:
  native::File& file_;
  bool held_ = false;
  native::IoStatus status_;
};

// The definition an index header describes (key type 'C').
IndexDefinition definitionOf(const NtxHeader& header);

}  // namespace gm::table
