/*
 * Stores memo texts in runs of fixed-size blocks and hands out block numbers as pointers to them,
 * with 0 standing for the empty text. open passes through adopt, which checks the header before
 * the file is used. write either reuses the blocks of the old memo or calls appendBlocks, which
 * moves the next free block number in the header and then writes the text. A file opened as shared
 * takes a range lock around that append.
 */
#include "platform/table/memo_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/table/little_endian.h"
#include "platform/table/table_error.h"

namespace gm::table {
namespace {

using xbase::GenCode;

constexpr char kMemoEnd = 0x1A;
constexpr std::uint64_t kDbtLockOffset = 0;
// A memo longer than this is taken for a missing end marker.
constexpr std::size_t kMaxMemoLength = 64u << 20;

// Rounds up to whole blocks. The length must include the two end bytes: a text of 510 characters
// stores 512 bytes in one block, while 511 characters need two.
std::uint32_t blocksFor(std::size_t storedLength) {
  return static_cast<std::uint32_t>((storedLength + MemoFile::kBlockSize - 1) / MemoFile::kBlockSize);
}

std::string withEndMarker(std::string_view text) {
  std::string stored(text);
  stored.append(2, kMemoEnd);
  return stored;
}

std::array<unsigned char, MemoFile::kBlockSize> headerBlock(std::uint32_t nextFree) {
  std::array<unsigned char, MemoFile::kBlockSize> block{};
  putLe32(block.data(), nextFree);
  block[16] = 0x03;  // dBASE III
  return block;
}

}  // namespace

void MemoFile::create(const std::string& path) {
  native::File file;
  checkOpen(native::File::create(path, native::File::Share::Exclusive, false, file), GenCode::Create, path);
  writeEmpty(file);
}

void MemoFile::writeEmpty(native::File& file) {
  // Block 0 is the header itself, so the first memo of an empty file goes to block 1.
  const auto header = headerBlock(1);
  checkOpen(file.writeAt(0, header.data(), header.size()), GenCode::Create, file.path());
}

void MemoFile::open(const std::string& path, native::File::Access access, native::File::Share share) {
  native::File file;
  checkOpen(native::File::open(path, access, share, file), GenCode::Open, path);
  adopt(std::move(file), share);
}

native::File MemoFile::adopt(native::File file, native::File::Share share) {
  // The new file is installed before it is checked, because path() and the reads below work on
  // file_.
  native::File previous = std::exchange(file_, std::move(file));
  shared_ = share == native::File::Share::Shared;
  std::uint64_t size = 0;
  checkOpen(file_.size(size), GenCode::Open, path());
  unsigned char header[4];
  // The size test comes first, so a file shorter than one block is reported as damaged without
  // reading its header.
  const char* problem = size < kBlockSize || !file_.readExactAt(0, header, 4).ok()
                            ? "damaged memo file header"
                            : nextFreeProblem(getLe32(header), size);
  if (problem) {
    // path() returns a reference into file_, so the name is copied before the file is closed.
    const std::string name = path();
    file_.close();
    throw xbase::RuntimeError(tableError(GenCode::Corruption, problem, name));
  }
  return previous;
}

const char* MemoFile::nextFreeProblem(std::uint32_t nextFree, std::uint64_t size) {
  if (nextFree == 0) return "damaged memo file header";
  // Widened to 64 bits before multiplying, since a 32-bit block number times 512 can exceed 32
  // bits.
  const std::uint64_t start = std::uint64_t{nextFree} * kBlockSize;
  // The last memo is not padded to a full block, so start may lie beyond size: a 1000-byte file
  // with next free block 2 has start 1024 and is accepted. A start equal to size is valid too, as
  // in an empty memo file of 512 bytes with next free block 1.
  if (start < size) return "damaged memo file: the next free block lies inside the memos";
  if (start - size > kMaxMemoLength) return "damaged memo file: the next free block lies far past the end of the file";
  return nullptr;
}

std::uint32_t MemoFile::readNextFree() {
  unsigned char header[4];
  check(file_.readExactAt(0, header, 4), GenCode::Read, path());
  return getLe32(header);
}

void MemoFile::writeNextFree(std::uint32_t block) {
  unsigned char header[4];
  putLe32(header, block);
  check(file_.writeAt(0, header, 4), GenCode::Write, path());
}

std::string MemoFile::read(std::uint32_t block) {
  if (block == 0) return {};
  std::uint64_t size = 0;
  check(file_.size(size), GenCode::Read, path());
  const std::uint64_t start = std::uint64_t{block} * kBlockSize;
  if (start >= size) failWith(tableError(GenCode::Corruption, "memo pointer beyond the memo file", path()));
  std::string text;
  // Reads eight blocks, 4096 bytes, at a time, so short memos usually need one read. A chunk may
  // run on into later memos, and the search for the end marker cuts those off.
  char chunk[kBlockSize * 8];
  for (std::uint64_t offset = start; offset < size && text.size() < kMaxMemoLength;) {
    std::size_t got = 0;
    check(file_.readAt(offset, chunk, sizeof chunk, got), GenCode::Read, path());
    // A read that yields nothing would leave offset unchanged and the loop endless. Leaving it
    // here ends in the missing marker error.
    if (got == 0) break;
    const char* end = std::find(chunk, chunk + got, kMemoEnd);
    text.append(chunk, static_cast<std::size_t>(end - chunk));
    if (end != chunk + got) return text;
    offset += got;
  }
  failWith(tableError(GenCode::Corruption, "memo without its end marker", path()));
}

std::uint32_t MemoFile::appendBlocks(std::string_view stored) {
  // The lock object lives until the function returns, so it covers reading the next free block,
  // advancing it and writing the text. Releasing it earlier, before the header is advanced, would
  // let two processes take the same block.
  std::optional<native::ScopedRangeLock> lock;
  if (shared_) {
    lock.emplace(file_, kDbtLockOffset, 1, native::File::LockKind::Write);
    check(lock->status(), GenCode::Write, path());
  }
  const std::uint32_t block = readNextFree();
  std::uint64_t size = 0;
  check(file_.size(size), GenCode::Read, path());
  // Checked again for each append, because in a shared file another process may have changed the
  // header since adopt.
  if (const char* problem = nextFreeProblem(block, size)) failWith(tableError(GenCode::Corruption, problem, path()));
  // The blocks are taken before they are written: a process killed in
  // between, or a write that fails half-way (a full disk), leaves unused
  // blocks, never memo bytes past the next free block (where the next
  // memo would overwrite them, and which look like damage).
  writeNextFree(block + blocksFor(stored.size()));
  // With next free block 5 and 513 stored bytes, the header now says 7 and the text starts at byte
  // 2560.
  check(file_.writeAt(std::uint64_t{block} * kBlockSize, stored.data(), stored.size()), GenCode::Write, path());
  return block;
}

std::uint32_t MemoFile::write(std::string_view text, std::uint32_t oldBlock) {
  // An empty text takes no blocks. The old ones are neither erased nor reused.
  if (text.empty()) return 0;
  const std::string stored = withEndMarker(text);
  // Block counts are compared, not lengths: an old text of 600 characters occupies two blocks, so
  // a new one of up to 1022 fits in place. The old length is found by reading the memo, so a
  // damaged old pointer raises an error here before anything is written.
  if (oldBlock != 0 && blocksFor(stored.size()) <= blocksFor(read(oldBlock).size() + 2)) {
    check(file_.writeAt(std::uint64_t{oldBlock} * kBlockSize, stored.data(), stored.size()), GenCode::Write,
          path());
    return oldBlock;
  }
  return appendBlocks(stored);
}

void MemoFile::sync() { check(file_.sync(), GenCode::Write, path()); }

}  // namespace gm::table
