// A DBT memo file in the dBASE III layout: 512-byte blocks; block 0 is the
// header holding the next free block number (little-endian, offset 0); a
// memo is PL852 text starting at a block and ended by 0x1A 0x1A.
//
// A changed memo is rewritten in place when its text (and the two end
// bytes) fits in the blocks the previous text occupied; otherwise it goes to
// new blocks at the end of the file and the old blocks are left unused
// (they are reclaimed only when the table is zapped). The file is extended
// under a write lock of byte 0 (in a shared open), so two processes never
// take the same blocks. Memo text cannot hold the byte 0x1A: a reader stops
// at the first one.
//
// The next free block must lie at the end of the memos: a word that points
// inside them (a new memo would overwrite another) or further past the end
// of the file than the longest memo (a new memo would make a huge sparse
// file) is damage, found at the open and before every new memo.
//
// Owned by the Table of its DBF; errors (damaged pointer, missing end
// marker, failed write) are raised with the file name. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/native/file.h"

namespace gm::table {

class MemoFile {
 public:
  static constexpr std::uint32_t kBlockSize = 512;

  MemoFile() = default;

  // Writes a new empty memo file (replacing one of that name); throws the
  // open error as the pieces of an open do (table_error.h).
  static void create(const std::string& path);
  // Opens and checks an existing memo file (throws like create).
  void open(const std::string& path, native::File::Access access, native::File::Share share);
  // Writes the header of an empty memo file into a new file.
  static void writeEmpty(native::File& file);
  // Takes an open memo file (a new one swapped in) and checks it; gives
  // back the one it held, still open.
  native::File adopt(native::File file, native::File::Share share);
  bool isOpen() const { return file_.isOpen(); }
  const std::string& path() const { return file_.path(); }

  // The text of the memo starting at `block` (0: the empty text).
  std::string read(std::uint32_t block);
  // Stores the text as the new value of a memo that was at `oldBlock` (0:
  // none) and returns its block (0 for the empty text).
  std::uint32_t write(std::string_view text, std::uint32_t oldBlock);
  void sync();
  void close() { file_.close(); }

 private:
  std::uint32_t readNextFree();
  // The problem with a next-free word for a file of that size, or null.
  static const char* nextFreeProblem(std::uint32_t nextFree, std::uint64_t size);
  void writeNextFree(std::uint32_t block);
  std::uint32_t appendBlocks(std::string_view stored);
  native::File file_;
  bool shared_ = false;
};

}  // namespace gm::table
