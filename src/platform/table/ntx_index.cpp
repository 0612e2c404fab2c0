/*
 * Builds, opens and moves through an index file, with the tree, page cache and locking left to
 * Impl. A build sorts the entries, writes the tree and then the header; an open reads only the
 * header. Cursor moves and changes begin with an Impl::Operation, which locks, refreshes the
 * header and deals with a flagged file. Moves then go through land(), which copies the entry at
 * cursorPath_ into the key, record number and eof/bof state. A change ends with op.finish(); if
 * the tree change throws before that, the cached pages are dropped.
 */
#include "platform/table/ntx_index.h"

#include <array>
#include <optional>

#include "platform/native/file_names.h"
#include "platform/table/ntx_build.h"
#include "platform/table/ntx_error.h"
#include "platform/table/ntx_index_impl.h"
#include "platform/table/table_error.h"

namespace gm::table {
namespace {

using native::File;

void checkDefinition(const std::string& path, const IndexDefinition& d, const EntryBuffer& entries) {
  auto fail = [&](xbase::GenCode code, const std::string& what) {
    failWith(tableError(code, "Cannot create index " + path + ": " + what, path));
  };
  if (d.keyLength < 1 || d.keyLength > kNtxMaxKeyLength) fail(xbase::GenCode::Limit, "key length out of range");
  // With keyLength 10, decimals 0 to 9 pass and 10 fails; 0 passes for every length.
  if (d.keyDecimals < 0 || (d.keyDecimals > 0 && d.keyDecimals >= d.keyLength))
    fail(xbase::GenCode::Arg, "key decimals out of range");
  if (d.keyExpression.empty() || d.keyExpression.size() > kNtxExpressionSize || d.forExpression.size() > kNtxExpressionSize)
    fail(xbase::GenCode::Limit, "key or FOR expression empty or too long");
  if (entries.keyLength() != d.keyLength) fail(xbase::GenCode::Arg, "entries of the wrong key length");
  // recno() reports 0 at the end, so no entry may carry that number.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries.recno(i) == 0) fail(xbase::GenCode::Arg, "an entry without a record");
}

NtxHeader headerFor(const IndexDefinition& d) {
  NtxHeader h;
  h.signature = d.forExpression.empty() ? kNtxSignature : (kNtxSignature | kNtxFlagForCondition);
  h.version = 1;
  h.geometry = PageGeometry::forKeyLength(d.keyLength);
  h.keyDecimals = d.keyDecimals;
  h.keyExpression = d.keyExpression;
  h.forExpression = d.forExpression;
  h.unique = d.unique;
  h.descending = d.descending;
  return h;
}

}  // namespace

NtxIndex::NtxIndex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
NtxIndex::~NtxIndex() = default;
NtxIndex::NtxIndex(NtxIndex&&) noexcept = default;
NtxIndex& NtxIndex::operator=(NtxIndex&&) noexcept = default;

NtxIndex NtxIndex::build(File file, const IndexDefinition& definition, const EntryBuffer& entries,
                         File::Share share) {
  const std::string path = file.path();
  checkDefinition(path, definition, entries);
  NtxHeader header = headerFor(definition);
  {
    // Does nothing for an exclusive file. The block must end before the file is moved below,
    // because the lock's destructor unlocks through its reference to it.
    const ScopedIndexLock lock(file, share != File::Share::Exclusive, File::LockKind::Write);
    check(lock.status(), xbase::GenCode::Lock, path);
    const std::vector<std::uint32_t> order = sortEntries(entries, definition.descending, definition.unique);
    // Pages start at kNtxPageSize, leaving offset 0 for the header, which needs this root. With no
    // entries, one empty leaf is written as the root.
    header.root = writeTree(file, path, header.geometry, entries, order);
    std::array<unsigned char, kNtxPageSize> page;
    encodeHeader(header, page.data());
    check(file.writeAt(0, page.data(), page.size()), xbase::GenCode::Write, path);
  }
  auto impl = std::make_unique<Impl>(path, std::move(file), header, File::Access::ReadWrite, share);
  // Impl took its definition from the header, which carries no key type.
  impl->definition_.keyType = definition.keyType;
  return NtxIndex(std::move(impl));
}

NtxIndex NtxIndex::create(const std::string& path, const IndexDefinition& definition,
                          const std::vector<IndexEntry>& entries, File::Share share) {
  // EntryBuffer finds key i at i * keyLength, so one key of another length would shift all those
  // after it.
  for (const IndexEntry& e : entries)
    if (e.key.size() != static_cast<std::size_t>(definition.keyLength))
      failWith(tableError(xbase::GenCode::Arg, "Cannot create index " + path + ": an entry of the wrong key length", path));
  return create(path, definition, EntryBuffer(definition.keyLength, entries), share);
}

NtxIndex NtxIndex::create(const std::string& path, const IndexDefinition& definition, const EntryBuffer& entries,
                          File::Share share) {
  checkDefinition(path, definition, entries);
  File old;
  // Held open until the rename is done; when no such file exists, old stays unopened.
  if (native::exactFileExists(path)) check(File::open(path, File::Access::ReadWrite, File::Share::Exclusive, old), xbase::GenCode::Create, path);
  File file;
  check(File::createTemporary(path, ".TMP", file), xbase::GenCode::Create, path);
  const std::string temporary = file.path();
  try {
    NtxIndex index = build(std::move(file), definition, entries, File::Share::Exclusive);
    check(native::renameEntry(temporary, path), xbase::GenCode::Create, path);
    index.renamed(path);
    old.close();
    if (share != File::Share::Exclusive) {
      const std::string name = index.path();
      // This handle was opened exclusively, so sharing the file takes a fresh open.
      index.close();
      NtxIndex reopened = open(name, File::Access::ReadWrite, share);
      reopened.setKeyType(definition.keyType);  // the file does not record it
      return reopened;
    }
    return index;
  } catch (...) {
    // If only the reopening failed, the rename has already taken this name away and the new index
    // stays at path.
    native::removeEntry(temporary);
    throw;
  }
}

// The pieces of an open throw at once (see table_error.h).
NtxIndex NtxIndex::open(const std::string& path, File::Access access, File::Share share) {
  File file;
  checkOpen(File::open(path, access, share, file), xbase::GenCode::Open, path);
  std::array<unsigned char, kNtxPageSize> page{};
  std::size_t got = 0;
  {
    const ScopedIndexLock lock(file, share != File::Share::Exclusive, File::LockKind::Read);
    checkOpen(lock.status(), xbase::GenCode::Lock, path);
    checkOpen(file.readAt(0, page.data(), page.size(), got), xbase::GenCode::Read, path);
  }
  NtxHeader header;
  // The length is tested first, so decodeHeader sees only a fully read page.
  const char* problem = got < page.size() ? "the file is shorter than its header" : decodeHeader(page.data(), header);
  if (problem) throw xbase::RuntimeError(ntxCorruption(path, problem));
  return NtxIndex(std::make_unique<Impl>(path, std::move(file), header, access, share));
}

const IndexDefinition& NtxIndex::definition() const { return impl_->definition_; }
void NtxIndex::setKeyType(char keyType) { impl_->definition_.keyType = keyType; }
const std::string& NtxIndex::path() const { return impl_->path_; }
// These report what the last move stored, without a lock, so the entry may have been removed
// since.
bool NtxIndex::eof() const { return impl_->eof_; }
bool NtxIndex::bof() const { return impl_->bof_; }
std::uint32_t NtxIndex::recno() const { return impl_->recno_; }
const std::string& NtxIndex::key() const { return impl_->key_; }

bool NtxIndex::goTop() {
  Impl::Operation op(*impl_, File::LockKind::Read);
  return impl_->land(impl_->tree_.first(impl_->cursorPath_));
}

bool NtxIndex::goBottom() {
  Impl::Operation op(*impl_, File::LockKind::Read);
  return impl_->land(impl_->tree_.last(impl_->cursorPath_));
}

bool NtxIndex::seek(std::string_view key, bool last) {
  Impl& d = *impl_;
  Impl::Operation op(d, File::LockKind::Read);
  key = key.substr(0, static_cast<std::size_t>(d.definition_.keyLength));
  // A miss still leaves the cursor on the next entry in order, or at the end.
  if (!last) return d.land(d.tree_.seek(d.cursorPath_, {key})) && d.matches(key);
  // The last match is the entry before the first one past every match.
  const bool pastMatches = d.tree_.seek(d.cursorPath_, {key, 0, true});
  const TreePath firstPast = d.cursorPath_;
  const bool onEntry = pastMatches ? d.tree_.prev(d.cursorPath_) : d.tree_.last(d.cursorPath_);
  if (onEntry && d.land(true) && d.matches(key)) return true;
  d.cursorPath_ = firstPast;
  d.land(pastMatches);
  return false;
}

bool NtxIndex::skip(int direction) {
  Impl& d = *impl_;
  Impl::Operation op(d, File::LockKind::Read);
  if (direction == 0) return !d.eof_;
  if (direction > 0) {
    if (d.eof_) return false;
    // When the entry is gone, the one after it is the next.
    if (!d.pathValid_ && !d.refind()) return d.land(!d.cursorPath_.empty(), +1);
    // The +1 makes land() demand an entry beyond the current one, so a tree that loops raises
    // corruption instead of skipping forever.
    return d.land(d.tree_.next(d.cursorPath_), +1);
  }
  if (d.eof_) return d.land(d.tree_.last(d.cursorPath_));
  // The entry is gone and nothing follows it, so the last entry is the one before it. Had one
  // followed, prev() from there would serve.
  if (!d.pathValid_ && !d.refind() && d.cursorPath_.empty()) return d.land(d.tree_.last(d.cursorPath_));
  const TreePath here = d.cursorPath_;
  if (d.tree_.prev(d.cursorPath_)) return d.land(true, -1);
  d.cursorPath_ = here;
  // land() clears bof_, so the flag is set after it. If the first entry was removed, this lands on
  // the one now first.
  d.land(true);
  d.bof_ = true;
  return false;
}

bool NtxIndex::find(std::string_view key, std::uint32_t recno) {
  Impl& d = *impl_;
  Impl::Operation op(d, File::LockKind::Read);
  if (d.land(d.tree_.seek(d.cursorPath_, {key, recno})) && d.recno_ == recno && d.key_ == key) return true;
  // Unlike seek(), a miss does not leave the cursor on a neighbour.
  d.toEnd();
  return false;
}

void NtxIndex::insert(std::string_view key, std::uint32_t recno) {
  impl_->requireWritable(key);
  Impl::Operation op(*impl_, File::LockKind::Write);
  // Must precede the tree change: a failure inside reserve() keeps the cached pages, a later one
  // drops them.
  op.reserve(2);
  // A real change makes the cursor path invalid but keeps its key and record number, from which
  // skip() finds its place again.
  op.finish(impl_->tree_.insert(key, recno, impl_->definition_.unique));
}

void NtxIndex::remove(std::string_view key, std::uint32_t recno) {
  impl_->requireWritable(key);
  Impl::Operation op(*impl_, File::LockKind::Write);
  op.reserve(1);
  op.finish(impl_->tree_.remove(key, recno));
}

void NtxIndex::reserveRemoval() {
  impl_->requireWritable();
  Impl::Operation op(*impl_, File::LockKind::Write);
  op.reserve(1);
  // No tree change to write, but without finish() the destructor would drop the cache.
  op.finish(false);
}

void NtxIndex::setEntrySource(EntrySource source) { impl_->entrySource_ = std::move(source); }

void NtxIndex::renamed(const std::string& path) {
  impl_->path_ = path;
  impl_->file_.renamed(path);
}

void NtxIndex::close() { release(); }

File NtxIndex::release() {
  // Order matters: giving back spares needs the lease and the store, and ending the lease writes
  // the kept changes that drop() would discard. The file is moved out last because these steps
  // write through it.
  impl_->giveBackSpares();
  if (impl_->lease_) impl_->lease_->release();
  impl_->store_.drop();
  impl_->store_.detach();
  return std::move(impl_->file_);
}

}  // namespace gm::table
