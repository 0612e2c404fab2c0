// Bulk build of an NTX tree: the entries sorted in the index order, then
// written bottom-up as full pages in one sequential pass (every page other
// than the root keeps at least half a page of keys, as after inserts).
//
// Used by NtxIndex::create, which holds the file (and its write lock) and
// writes the header afterwards. Memory: the entries plus about 20 bytes and
// one key length per entry while sorting. Write failures raise
// GenCode::Write through xbase::raise(). Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/native/file.h"
#include "platform/table/ntx_index.h"
#include "platform/table/ntx_layout.h"

namespace gm::table {

// Positions into `entries` in index order: keys by the PL852 collation
// (reversed when descending), equal keys by record number; repeated
// entries once, and with `unique` only the first entry of each key.
// Every key must hold keyLength bytes.
std::vector<std::uint32_t> sortEntries(const std::vector<IndexEntry>& entries, int keyLength, bool descending,
                                       bool unique);

// Writes the tree of the entries taken in `order` to the pages from offset
// kNtxPageSize on and returns the root page's offset.
std::uint32_t writeTree(native::File& file, const std::string& path, const PageGeometry& geometry,
                        const std::vector<IndexEntry>& entries, const std::vector<std::uint32_t>& order);

}  // namespace gm::table
