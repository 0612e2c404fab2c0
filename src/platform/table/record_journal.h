// The record journal of a table, `<table>.$RJ` beside the DBF: what keeps a
// record whole when the process writing it is killed and the record's
// bytes cross a 4096-byte page boundary of the file. The system copies a
// write page by page and checks for a fatal signal before each page, so
// such a record can be left half new, half old; a record within one page
// is always whole and never passes through here (crossesPage()).
//
// The journal is a row of slots of one size (the record length and a
// 24-byte header, rounded up to 32 bytes so that a header never crosses a
// page; layout in doc/dbf_format.md).
// Each writer owns one slot for as long as it has the table open: it holds
// an open-file-description lock on the slot's first byte, which ends with
// the open or the process. A crossing record is written as
//   1. the slot: valid mark, offset, length, checksum, the new image;
//   2. the record in the table;
//   3. the slot's header cleared (24 zero bytes, whole as it lies in one
//      page), also when a write failed.
// A slot found valid, with a right checksum, whose lock can be taken (its
// writer is gone) is put back: its image written at its offset, then the
// header cleared, all under the slot's lock and with the slot read again
// once the lock is held. A slot whose checksum is wrong was cut short
// while being written, before its record was touched: it is cleared.
// Put-backs and the claim of a slot (which puts back what the slot held)
// are done under the journal's put-back lock, so that a process waiting
// for it finds the work done when it gets it.
//
// The table puts back every orphaned slot when it opens for writing and
// when it takes the file lock, and the slot of one crossing record when it
// takes that record's lock, before it reads the record: only the holder of
// a record's lock can meet an orphaned slot of it (a live writer of the
// record would hold the lock), so nobody builds a new version on a torn
// one. Other programs that write the table know nothing of the journal.
//
// Nothing is put on disk (no sync): the journal is made against a kill,
// not a power loss. The file is made at the first crossing write and left
// in place until an exclusive open of the table closes. Owned by a
// DbfFile; not thread-safe. Errors are raised (table_error.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/native/file.h"

namespace gm::table {

class RecordJournal {
 public:
  // Whether a record of `length` bytes at `offset` crosses a page boundary.
  static bool crossesPage(std::uint64_t offset, std::size_t length) {
    return offset / kPage != (offset + length - 1) / kPage;
  }
  // The journal of the table file at `tablePath`.
  static std::string pathOf(const std::string& tablePath);

  // Binds the journal to a table file, its record length and the offset of
  // its first record; closes the one bound before when that was another.
  // `sole`: this is the only open of the table (exclusive, for writing),
  // so nobody else has the journal open either.
  void bind(const std::string& tablePath, std::size_t recordLength, std::uint64_t firstRecord, bool sole);
  // Releases the slot and closes the journal; the sole open of the table
  // removes it, once every slot is clear.
  void close();

  // Writes the record through the slot (steps 1-3 above).
  void write(native::File& table, std::uint64_t offset, const char* record);
  // Puts back every orphaned slot; true when a record was written.
  bool putBackAll(native::File& table) { return putBack(table, std::nullopt); }
  // Puts back an orphaned slot of the record at `offset`; true when the
  // record was written.
  bool putBackRecord(native::File& table, std::uint64_t offset) { return putBack(table, offset); }

 private:
  // Where a write can be cut: the page of the system's page cache (a
  // larger page is a multiple of it).
  static constexpr std::uint64_t kPage = 4096;

  bool putBack(native::File& table, std::optional<std::uint64_t> only);
  // Opens the journal when it exists; false when it does not.
  bool openExisting();
  void claim(native::File& table);
  // Under the slot's lock: reads the slot again and puts it back when it
  // is valid; a torn slot is cleared. True when the record was written.
  bool settleSlot(native::File& table, std::size_t slot);
  std::uint64_t slotOffset(std::size_t slot) const { return std::uint64_t{slot} * slotSize_; }
  std::size_t slotLimit() const;

  std::string path_;
  std::size_t recordLength_ = 0;
  std::uint64_t firstRecord_ = 0;
  std::size_t slotSize_ = 0;
  native::File file_;
  std::optional<std::size_t> slot_;  // the slot this open owns
  bool clearPending_ = false;        // the owned slot's header could not be cleared
  bool sole_ = false;
  std::string buffer_;               // a slot's bytes, kept for the next write
  std::string scan_;                 // the whole journal as the last put-back read it
};

}  // namespace gm::table
