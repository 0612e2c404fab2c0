// The sort of a bulk index build: the entries of an order (ntx_build.h's
// EntryBuffer) put in index order - keys by the PL852 collation, reversed
// for a descending order, equal keys by record number.
//
// Called by NtxIndex::build (through ntx_build.h), once per order, possibly
// from a thread of its own: it reads only the buffer it is given.
// Memory: some 28 bytes per entry besides the buffer.
#pragma once

#include <cstdint>
#include <vector>

namespace gm::table {

class EntryBuffer;

// Positions into `entries` in index order; repeated entries (same key and
// record) once, and with `unique` only the first entry (lowest record
// number) of each key.
std::vector<std::uint32_t> sortEntries(const EntryBuffer& entries, bool descending, bool unique);

}  // namespace gm::table
