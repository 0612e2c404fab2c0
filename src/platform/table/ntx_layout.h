// The NTX file layout: page size, header field offsets, the lock byte, the
// page geometry a key length gives, and the header codec. doc/ntx_format.md
// describes the same layout byte by byte.
//
// Used by the NTX page codec, the page store, the bulk build and NtxIndex.
// Pure functions over caller-owned buffers of kNtxPageSize bytes; safe from
// any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gm::table {

inline constexpr std::size_t kNtxPageSize = 1024;
inline constexpr int kNtxMaxKeyLength = 256;
inline constexpr std::size_t kNtxExpressionSize = 256;
// Every read of the tree holds a read lock, every change a write lock, of
// this one byte of the index file (as classic engines lock NTX files).
inline constexpr std::uint64_t kNtxLockOffset = 1'000'000'000;
// Read-locked by each process while it waits for the lock above.
inline constexpr std::uint64_t kNtxWaiterMark = kNtxLockOffset + 1;

// Header field offsets (little-endian words and double words).
namespace ntx_header {
inline constexpr std::size_t kSignature = 0;       // u16: 6 (| 1 with a FOR condition); 3 in old files
inline constexpr std::size_t kVersion = 2;         // u16: bumped by every change
inline constexpr std::size_t kRoot = 4;            // u32: file offset of the root page
inline constexpr std::size_t kNextFree = 8;        // u32: first page of the free list, 0 for none
inline constexpr std::size_t kItemSize = 12;       // u16: key length + 8
inline constexpr std::size_t kKeySize = 14;        // u16
inline constexpr std::size_t kKeyDecimals = 16;    // u16
inline constexpr std::size_t kMaxItems = 18;       // u16: keys a page holds
inline constexpr std::size_t kHalfPage = 20;       // u16: max items / 2
inline constexpr std::size_t kKeyExpression = 22;  // 256 bytes, NUL-padded
inline constexpr std::size_t kUnique = 278;        // byte 0/1
inline constexpr std::size_t kDescending = 280;    // byte 0/1
inline constexpr std::size_t kForExpression = 282; // 256 bytes, NUL-padded
// The part of the header that a change rewrites: signature, version, root
// and free list.
inline constexpr std::size_t kStateSize = 12;
// The part read before every operation: the state and the page geometry.
inline constexpr std::size_t kCheckedSize = 22;
}  // namespace ntx_header

inline constexpr std::uint16_t kNtxSignature = 0x0006;
inline constexpr std::uint16_t kNtxOldSignature = 0x0003;
inline constexpr std::uint16_t kNtxFlagForCondition = 0x0001;
// Set while a shared open holds changes of its write lease in memory: the
// tree on disk may be behind its table (or half written) and is built
// again by whoever finds the flag. A reader that does not know it refuses
// the file rather than trusting such a tree.
inline constexpr std::uint16_t kNtxFlagChangesPending = 0x1000;

// How the items of a page are laid out for a key length: a page holds
// maxItems keys and maxItems + 1 children.
struct PageGeometry {
  int keyLength = 0;
  int itemSize = 0;  // child offset (4), record number (4), key
  int maxItems = 0;
  int halfPage = 0;  // the fewest keys a page other than the root keeps

  // The classic geometry: as many items as fit beside the count word and
  // the offset table, made even.
  static PageGeometry forKeyLength(int keyLength);
  // Where the items start: after the count word and maxItems + 1 offsets.
  std::size_t itemsStart() const { return 2 + 2 * static_cast<std::size_t>(maxItems + 1); }
  bool fitsPage() const;
};

struct NtxHeader {
  std::uint16_t signature = kNtxSignature;
  std::uint16_t version = 0;
  std::uint32_t root = 0;
  std::uint32_t nextFree = 0;
  PageGeometry geometry;
  int keyDecimals = 0;
  std::string keyExpression;
  std::string forExpression;
  bool unique = false;
  bool descending = false;
};

// The full header page of a new index (signature with the FOR flag when
// there is a FOR condition; expressions cut to 256 bytes).
void encodeHeader(const NtxHeader& header, unsigned char* page);
// The state part (first kStateSize bytes).
void encodeHeaderState(const NtxHeader& header, unsigned char* bytes);

// Reads a header page; returns nullptr, or what does not make sense.
const char* decodeHeader(const unsigned char* page, NtxHeader& out);
// Reads the first kCheckedSize bytes into the state fields of `out` and
// checks that the geometry still equals `out`'s; nullptr or the problem.
const char* decodeHeaderState(const unsigned char* bytes, NtxHeader& out);

}  // namespace gm::table
