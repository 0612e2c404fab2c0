/*
 * Translates an NTX header page to and from NtxHeader and works out how many keys of a given
 * length fit a page. encodeHeader writes a whole page and calls encodeHeaderState for the short
 * part that a change rewrites. decodeHeader fills the geometry, and decodeHeaderState later
 * compares the file with it, so the geometry must be set first. Both decoders share the same state
 * checks and may leave `out` partly overwritten when they return a problem.
 */
#include "platform/table/ntx_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/table/little_endian.h"

namespace gm::table {
namespace {

namespace h = ntx_header;

// Flags other engines set that do not change the tree layout: FOR item,
// partial, extended locking, custom, changes only, template, records
// sorted, multi-key. Compound files and page-number offsets (0x8000,
// 0x0200) are other layouts.
constexpr std::uint16_t kReadableFlags = 0x05FF;

bool validSignature(std::uint16_t marked) {
  // The pending flag comes off before the tests: 0x1006 passes as 0x0006, while 0x0206 fails on a
  // bit outside kReadableFlags.
  const auto signature = static_cast<std::uint16_t>(marked & ~kNtxFlagChangesPending);
  if (signature & ~kReadableFlags) return false;
  return (signature & kNtxSignature) == kNtxSignature || signature == kNtxOldSignature;
}

// Offset 0 is the header page, so the smallest valid offset is 1024.
bool validPageOffset(std::uint32_t offset) { return offset >= kNtxPageSize && offset % kNtxPageSize == 0; }

// Adds no NUL: the field must already be zeroed, as encodeHeader does, and a text of 256 bytes or
// more fills it completely.
void putText(unsigned char* field, const std::string& text) {
  std::memcpy(field, text.data(), std::min(text.size(), kNtxExpressionSize));
}

std::string getText(const unsigned char* field) {
  const auto* end = std::find(field, field + kNtxExpressionSize, 0);
  return std::string(field, end);
}

void readState(const unsigned char* bytes, NtxHeader& out) {
  out.signature = getLe16(bytes + h::kSignature);
  out.version = getLe16(bytes + h::kVersion);
  out.root = getLe32(bytes + h::kRoot);
  out.nextFree = getLe32(bytes + h::kNextFree);
}

const char* stateProblem(const NtxHeader& header) {
  if (!validSignature(header.signature)) return "not an NTX index (bad signature)";
  if (!validPageOffset(header.root)) return "root page offset is not a page of the file";
  if (header.nextFree != 0 && !validPageOffset(header.nextFree)) return "free page offset is not a page of the file";
  return nullptr;
}

}  // namespace

PageGeometry PageGeometry::forKeyLength(int keyLength) {
  PageGeometry g;
  g.keyLength = keyLength;
  g.itemSize = keyLength + 8;
  // Each of the maxItems + 1 items costs its own size plus a 2-byte offset. Key length 8 gives
  // 1022 / 18 = 56, less the trailing item 55, made even 54, so halfPage is 27.
  g.maxItems = static_cast<int>(kNtxPageSize - 2) / (keyLength + 10) - 1;
  if (g.maxItems % 2 == 1 && g.maxItems > 2) --g.maxItems;
  g.halfPage = g.maxItems / 2;
  return g;
}

bool PageGeometry::fitsPage() const {
  // maxItems may come from a file and differ from forKeyLength's result, as long as the table and
  // the trailing item still fit.
  return keyLength >= 1 && keyLength <= kNtxMaxKeyLength && itemSize == keyLength + 8 && maxItems >= 2 &&
         itemsStart() + static_cast<std::size_t>(maxItems + 1) * itemSize <= kNtxPageSize;
}

void encodeHeaderState(const NtxHeader& header, unsigned char* bytes) {
  putLe16(bytes + h::kSignature, header.signature);
  putLe16(bytes + h::kVersion, header.version);
  putLe32(bytes + h::kRoot, header.root);
  putLe32(bytes + h::kNextFree, header.nextFree);
}

void encodeHeader(const NtxHeader& header, unsigned char* page) {
  std::memset(page, 0, kNtxPageSize);
  // The signature is written as it stands; decodeHeader reads the FOR text back only if
  // kNtxFlagForCondition is set in it.
  encodeHeaderState(header, page);
  const PageGeometry& g = header.geometry;
  putLe16(page + h::kItemSize, static_cast<std::uint16_t>(g.itemSize));
  putLe16(page + h::kKeySize, static_cast<std::uint16_t>(g.keyLength));
  putLe16(page + h::kKeyDecimals, static_cast<std::uint16_t>(header.keyDecimals));
  putLe16(page + h::kMaxItems, static_cast<std::uint16_t>(g.maxItems));
  putLe16(page + h::kHalfPage, static_cast<std::uint16_t>(g.halfPage));
  putText(page + h::kKeyExpression, header.keyExpression);
  page[h::kUnique] = header.unique ? 1 : 0;
  page[h::kDescending] = header.descending ? 1 : 0;
  putText(page + h::kForExpression, header.forExpression);
}

const char* decodeHeader(const unsigned char* page, NtxHeader& out) {
  readState(page, out);
  if (const char* problem = stateProblem(out)) return problem;
  PageGeometry& g = out.geometry;
  g.itemSize = getLe16(page + h::kItemSize);
  g.keyLength = getLe16(page + h::kKeySize);
  g.maxItems = getLe16(page + h::kMaxItems);
  // Computed, not read, so the stored half-page word has no effect.
  g.halfPage = g.maxItems / 2;
  if (g.keyLength < 1 || g.keyLength > kNtxMaxKeyLength) return "key size out of range";
  if (!g.fitsPage()) return "item size or item count does not fit a page";
  out.keyDecimals = getLe16(page + h::kKeyDecimals);
  if (out.keyDecimals >= g.keyLength && out.keyDecimals != 0) return "key decimals out of range";
  out.keyExpression = getText(page + h::kKeyExpression);
  out.forExpression = (out.signature & kNtxFlagForCondition) ? getText(page + h::kForExpression) : std::string();
  out.unique = page[h::kUnique] != 0;
  out.descending = page[h::kDescending] != 0;
  return nullptr;
}

const char* decodeHeaderState(const unsigned char* bytes, NtxHeader& out) {
  readState(bytes, out);
  if (const char* problem = stateProblem(out)) return problem;
  const PageGeometry& g = out.geometry;
  if (getLe16(bytes + h::kItemSize) != g.itemSize || getLe16(bytes + h::kKeySize) != g.keyLength ||
      getLe16(bytes + h::kMaxItems) != g.maxItems)
    return "header geometry changed while the index was open";
  return nullptr;
}

}  // namespace gm::table
