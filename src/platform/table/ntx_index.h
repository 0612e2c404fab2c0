// One NTX index file: a single order over a DBF table, as a B-tree of
// 1024-byte pages in the classic NTX layout, holding its key expression and
// FOR condition as text in the header, with the unique and descending flags.
//
// The table layer owns one NtxIndex per open order. It computes keys (see
// ntx_key.h), hands them in as fixed-length byte strings of
// definition().keyLength, and moves a cursor over (key, record number)
// entries. Character keys compare by the PL852 collation; entries with equal
// keys are kept in record-number order.
//
// Several processes may share one index file: every read runs under a read
// lock and every change under a write lock of byte 1,000,000,000 of the
// file, and each change bumps the 16-bit version word at header offset 2; a
// reader that sees another version drops its cached pages and finds its
// cursor entry again.
//
// Errors (an unreadable or damaged file, a failed write) are raised through
// gm::xbase::raise() with the operating-system code and a description that
// names the file; a damaged page is GenCode::Corruption, so the caller can
// offer to rebuild the index. Not thread-safe: one thread uses an index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/file.h"

namespace gm::table {

// What an index file records about its order.
struct IndexDefinition {
  std::string keyExpression;
  std::string forExpression;  // empty: every record
  char keyType = 'C';         // C, N, D or L: the type of the key expression's value
  int keyLength = 0;          // bytes of a key
  int keyDecimals = 0;
  bool unique = false;
  bool descending = false;
};

struct IndexEntry {
  std::string key;  // keyLength bytes
  std::uint32_t recno = 0;
};

class EntryBuffer;  // ntx_build.h: entries in one flat buffer

// Every entry the order's table holds now, for an index of that definition.
using EntrySource = std::function<EntryBuffer(const IndexDefinition&)>;

class NtxIndex {
 public:
  ~NtxIndex();
  NtxIndex(NtxIndex&&) noexcept;
  NtxIndex& operator=(NtxIndex&&) noexcept;

  // Writes the index holding the entries into `file` (new, empty, open for
  // reading and writing, named by its path), built bottom-up from the
  // sorted entries (not one insert per entry); a unique order keeps the
  // first record of equal keys. The index keeps the file; `share` tells how
  // it was opened.
  static NtxIndex build(native::File file, const IndexDefinition& definition, const EntryBuffer& entries,
                        native::File::Share share);
  // A new index file at `path`: built (as build()) under a temporary name
  // and renamed over a file of that name, which is held exclusively
  // meanwhile (an open of it elsewhere makes this fail with code 32), so a
  // process killed meanwhile leaves the old file whole. (It is not forced
  // to disk first: an index is made from its table again, and one the
  // power cut short is found damaged.) The file stays open with `share`.
  static NtxIndex create(const std::string& path, const IndexDefinition& definition, const EntryBuffer& entries,
                         native::File::Share share);
  static NtxIndex create(const std::string& path, const IndexDefinition& definition,
                         const std::vector<IndexEntry>& entries, native::File::Share share);
  // Opens an existing index file and checks its header. The file does not
  // record the key type: definition().keyType is 'C' until setKeyType().
  static NtxIndex open(const std::string& path, native::File::Access access, native::File::Share share);

  const IndexDefinition& definition() const;
  // The key type learnt from the key expression's value (describeKey).
  void setKeyType(char keyType);
  const std::string& path() const;

  // Cursor. After a move that finds nothing the cursor is at the end
  // (eof() true; bof() true as well for an empty index).
  bool goTop();
  bool goBottom();
  // Positions on the first entry whose key, compared on key.size() bytes
  // (a partial key), is not below `key` in the order (for a descending
  // order: not above). Returns whether that entry's key begins with `key`.
  // With `last`, on the last entry that begins with `key` instead.
  bool seek(std::string_view key, bool last = false);
  // Moves one entry forward (+1) or back (-1); false at either end: back
  // from the first entry stays there with bof() true, forward from the last
  // goes to the end, back from the end goes to the last entry.
  bool skip(int direction);
  // Positions on the entry (key, recno); false, at the end, when there is
  // none.
  bool find(std::string_view key, std::uint32_t recno);
  bool eof() const;
  bool bof() const;
  std::uint32_t recno() const;  // 0 at the end
  const std::string& key() const;

  // Maintenance. insert of a key already present in a unique order adds
  // nothing; remove of an absent entry does nothing. Before it changes the
  // tree, each makes room in the file for its pages - an insert for one
  // more change as well: the removal that follows it, or that undoes it -
  // so that a full disk fails there, with the index as it was, and never
  // in the middle of a change or in the one that follows.
  void insert(std::string_view key, std::uint32_t recno);
  void remove(std::string_view key, std::uint32_t recno);
  // Makes room for one removal to come, changing nothing.
  void reserveRemoval();

  // Where the entries come from when the index must be built again from
  // its table. With it, a shared open keeps the changes of a write lease
  // in memory until the lease ends (a process killed meanwhile leaves the
  // file flagged, and the next user builds it again); without it every
  // change is written at once, and a flagged file is reported damaged.
  void setEntrySource(EntrySource source);

  // Records the file's new name after a rename.
  void renamed(const std::string& path);

  // Writes cached changes and releases the file.
  void close();
  // The same, giving back the file still open.
  native::File release();

 private:
  class Impl;
  explicit NtxIndex(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gm::table
