// One open DBF file: its structure, record count and whole-record reads
// and writes at the offsets of the dBASE III+ layout (doc/dbf_format.md).
//
// Records are read and written whole, each with one pread/pwrite, so no
// other process ever sees half a record (one that crosses a page boundary
// is written through the record journal as well, so that a kill does not
// leave it half written either: record_journal.h; an open for writing puts
// back what a killed writer left); on a local file system they are
// read from a memory map of the file instead (native/file_map.h), which
// sees the same bytes without a system call, and a change of a few bytes
// (a quantity, a price) is stored into that map by one instruction, which
// no kill can cut either. The record count is cached;
// the owner re-reads it with refreshRecordCount() by its own rule (the
// Table does so when it reaches the end). appendRecord() must be called
// under the append lock in a shared open (RecordLocks takes it): it writes
// the record and the end-of-file marker first and the header's count after,
// and when either write fails it puts the end of the file back as it was,
// so a failed append leaves no trace. Another process that read the count
// meanwhile and reads the record through its map meets the end-of-file
// marker or the end of the file and reads it again with pread, which
// reports the short file.
//
// Batches of appends: a shared open holds the append lock as a lease
// across the appends that follow one another (native/read_lease.h, a few
// milliseconds at most), and the header's count is written once, when the
// lease ends - by the next append after its time, by the reaper thread
// when the owner is idle, at sync() and close().
//
// Records past the count: an open, and a re-read of the count, that find
// a whole record where the end-of-file marker should stand (read through
// the map: no system call) take the append lock - waiting for a live
// appender to write its count - and count the whole records they find
// then: those of an append whose process was killed before its count was
// written (a record's index entries are made before it, so the orders
// hold them). What follows the last whole record (a record cut short) is
// cut off. An open for writing writes the count; a read-only one counts
// them for itself.
//
// Block writes, for an exclusive open whose operation runs under a journal
// that puts the table back after a kill (the closes, the demo maker):
// between beginBlockWrites() and endBlockWrites() records written and
// appended are kept in a block of neighbouring records (record_block.h)
// and go out in one write when a record does not join it, the end-of-file
// marker with them and the header's count once after them; reads see the
// kept records. A kill loses what the block holds and may tear what it was
// writing - which is why the journal must be there. A failed block write
// cuts off the records appended since the last count and raises the error.
//
// Owned by a Table; moved, never copied. Errors are raised (table_error.h);
// create(), open() and adopt() throw as the pieces of an open do. Not
// thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/native/file.h"
#include "platform/native/file_map.h"
#include "platform/native/read_lease.h"
#include "platform/table/dbf_structure.h"
#include "platform/table/record_block.h"
#include "platform/table/record_journal.h"
#include "platform/table/record_read_ahead.h"

namespace gm::table {

class DbfFile {
 public:
  // Holds the append lock for one append of a shared open (nothing in an
  // exclusive one); appendRecords() must be called under it there.
  class AppendLock {
   public:
    explicit AppendLock(DbfFile& dbf);
    ~AppendLock();
    AppendLock(const AppendLock&) = delete;
    AppendLock& operator=(const AppendLock&) = delete;

   private:
    DbfFile& dbf_;
    std::optional<native::ReadLease::Hold> hold_;
  };

  // Writes a new table with no records (replacing a file of that name; an
  // open of it elsewhere makes this fail with code 32). The field list must
  // be valid (fieldListProblem) and normalized.
  static void create(const std::string& path, const FieldList& fields);

  void open(const std::string& path, native::File::Access access, native::File::Share share);
  // Takes an open file as the table (a rewritten table swapped in) and
  // gives back the one it held, still open.
  native::File adopt(native::File file, native::File::Access access, native::File::Share share);
  // Ends block writes and drops what the block holds: the table is
  // closed without it (after endBlockWrites(), nothing). The count a batch
  // keeps is written; a failure of that write is raised once the file is
  // closed.
  void close();

  const std::string& path() const { return file_.path(); }
  native::File& file() { return file_; }
  const RecordLayout& layout() const { return layout_; }
  std::uint8_t version() const { return version_; }
  bool shared() const { return shared_; }
  bool readOnly() const { return readOnly_; }
  // The header as stored: prefix, descriptors and whatever follows them up
  // to the header length.
  const std::string& headerBytes() const { return header_; }

  std::uint32_t recordCount() const { return count_; }
  // Re-reads the record count from the header (another process may have
  // appended) and returns it; the count of this open's own batch while its
  // lease holds, and this open's own count during its own append (what
  // lies past it is the append's record in flight: an error raised there
  // is reported with the lock still held).
  std::uint32_t refreshRecordCount();
  // The whole records the file holds, counted or not (another open's batch
  // or append in flight), found without the append lock.
  std::uint32_t recordsInFile();

  // `count` records from `first` (1..recordCount()), recordLength bytes each.
  void readRecords(std::uint32_t first, std::uint32_t count, char* out) const;
  // One record, read together with the records after it when the last read
  // was of the record before it (a natural-order pass; record_read_ahead.h)
  // - unless the file is mapped, which serves each record as cheaply.
  // The window is a cache of the file: filling it changes nothing a reader
  // can see, so the read is const like readRecords.
  void readRecordAhead(std::uint32_t recno, char* out) const;
  // Writes the record with one pwrite. `onDisk`, when the caller knows
  // them, are the bytes the file holds for it now: a record equal to them
  // is not written, and of another only the bytes from the first to the
  // last that differ are - stored into the map when they are no more than
  // native::kWholeStoreBytes. Bytes that cross a page boundary of the file go
  // through the record journal, so that a kill never leaves the record
  // torn (record_journal.h) - with `onDisk` only when the changed bytes
  // lie on both sides of the boundary.
  void writeRecord(std::uint32_t recno, const char* data, const char* onDisk = nullptr);
  // What the holder of a new record lock or of the file lock does before
  // it reads: puts back the record (or every record) a killed writer may
  // have left torn. Nothing for a read-only open or for a record within
  // one page.
  void putBackRecord(std::uint32_t recno);
  void putBackAll();
  // Writes the record as number recordCount()+1 and then the header's
  // count; returns the new record's number.
  std::uint32_t appendRecord(const char* data) { return appendRecords(data, 1); }
  // The same for `count` records laid end to end: one write of them all,
  // then the count; returns the first new number.
  std::uint32_t appendRecords(const char* data, std::uint32_t count);
  // Takes back the last record (recordCount() must be `recno`) after its
  // append could not be completed.
  void withdrawLast(std::uint32_t recno);
  // Writes today's date into the header once per day of work (the clock is
  // read at most once a minute).
  void touchUpdateDate();
  // Writes what the block holds and the count a batch keeps, then puts
  // the file on disk.
  void sync();

  // Block writes (see above; an exclusive open for writing only).
  void beginBlockWrites();
  // Writes what the block holds; writes go out one by one again.
  void endBlockWrites();
  bool blockWrites() const { return blockWrites_; }

 private:
  std::uint64_t recordOffset(std::uint32_t recno) const {
    return headerLength_ + std::uint64_t{recno - 1} * static_cast<std::uint64_t>(layout_.recordLength());
  }
  // Writes the changed bytes [from, to) of the record at the offset with
  // one store into the map (native/file_map.h) when they are few enough;
  // false when they must be written otherwise.
  bool storeWhole(std::uint64_t offset, const char* data, std::size_t from, std::size_t to);
  void writeCount(std::uint32_t count);
  // The count read from the header, with the records past it that
  // settleTail() counts when there are any (under the append lock: taken
  // here unless this open holds it).
  std::uint32_t readCount(bool appendLockHeld);
  bool wholeRecordPast(std::uint32_t count);
  static bool isDeletionFlag(char flag);
  std::uint32_t settleUnderAppendLock();
  std::uint32_t settleTail();
  char byteAt(std::uint64_t offset);
  // The count is `count`, the header's `inHeader`, in a file of that size.
  void takeCount(std::uint32_t count, std::uint32_t inHeader, std::uint64_t fileSize);
  // Under a kept append lease: the count goes to the header when the lease
  // ends (publishCount, the lease's end step).
  void keepCount(std::uint32_t count);
  void publishCount() noexcept;
  // Ends the append lease, writing the count it keeps.
  void endAppendLease() {
    if (appendLease_) appendLease_->release();
  }
  // readRecords() from the file alone.
  void readFromFile(std::uint32_t first, std::uint32_t count, char* out) const;
  // Keeps `count` records from `recno` on in the block, writing the block
  // first when they do not join it.
  void keepInBlock(std::uint32_t recno, const char* data, std::uint32_t count);
  // Writes the block, the end-of-file marker with it when it reaches the
  // last record, then the count when appends moved it.
  void writeBlock();
  void endBlockMode() {
    blockWrites_ = false;
    block_.clear();
  }
  // Puts the end-of-file marker after record `count` and cuts the rest.
  void cutAfter(std::uint32_t count);
  xbase::Date currentDate();
  bool countFits(std::uint32_t count, std::uint64_t fileSize) const;
  bool crossesPage(std::uint32_t recno) const {
    return RecordJournal::crossesPage(recordOffset(recno), static_cast<std::size_t>(layout_.recordLength()));
  }

  native::File file_;
  mutable native::FileMap map_;
  RecordLayout layout_;
  std::string header_;
  std::uint8_t version_ = kVersionPlain;
  std::uint32_t headerLength_ = 0;
  std::uint32_t count_ = 0;
  std::uint32_t countWritten_ = 0;  // the count the header holds (count_ but for the block's appends)
  mutable std::uint32_t lastRead_ = 0;
  mutable RecordReadAhead ahead_;
  RecordJournal journal_;
  xbase::Date dateWritten_;
  xbase::Date dateNow_;
  std::int64_t dateCheckedAt_ = 0;
  bool shared_ = false;
  bool readOnly_ = false;
  bool blockWrites_ = false;
  RecordBlock block_;
  std::string appendBytes_;  // appendRecords()' records and marker, kept for the next append
  // The append lock's lease (a shared open for writing), its end step
  // publishCount; while an AppendLock holds it, whether the count may wait
  // for the end of the lease.
  std::unique_ptr<native::ReadLease> appendLease_;
  bool countMayWait_ = false;
  bool appending_ = false;  // an AppendLock of this open holds the lease
  // Guarded by the lease's mutex (set under an AppendLock, published by
  // the end step in whichever thread ends the lease): the header's date
  // and count to write, whether they wait, and what their write gave.
  unsigned char keptHeader_[7] = {};
  std::atomic<bool> countKept_{false};
  native::IoStatus publishFailure_;
};

}  // namespace gm::table
