#include "platform/table/dbf_file.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "platform/native/file_names.h"
#include "platform/native/map_copy.h"
#include "platform/table/changed_bytes.h"
#include "platform/table/little_endian.h"
#include "platform/table/record_locks.h"
#include "platform/table/table_error.h"
#include "platform/xbase/clock.h"

namespace gm::table {
namespace {

using xbase::GenCode;

[[noreturn]] void throwOpen(GenCode code, std::string_view description, const std::string& path) {
  throw xbase::RuntimeError(tableError(code, description, path));
}

// Whether a record read through the map, with this deletion flag, may lie
// beyond the end of a file another process cut short since this one read
// its count: the map shows the end-of-file marker and the zeros after the
// end where pread reports the short file. A cut is at the end, so the last
// record of a read tells.
bool mayLieBeyondTheEnd(char flag) { return flag == '\0' || static_cast<unsigned char>(flag) == kEndOfFile; }

// Reads of this many bytes or more go to the file with one pread: touching
// the pages of a map for the first time costs a fault each, far more than
// the system's copy of them.
constexpr std::size_t kMappedReadLimit = 16 * 1024;

// Appended records up to this many bytes are copied to join the end-of-file
// marker in one write; more are written where they are, the marker after
// them: a second call costs less than copying them.
constexpr std::size_t kCopiedAppend = 64 * 1024;

}  // namespace

void DbfFile::create(const std::string& path, const FieldList& fields) {
  const RecordLayout layout(fields);
  DbfHeader header;
  header.version = layout.hasMemo() ? kVersionWithMemo : kVersionPlain;
  header.lastUpdate = xbase::today();
  header.headerLength = static_cast<std::uint16_t>(layout.headerLength());
  header.recordLength = static_cast<std::uint16_t>(layout.recordLength());
  std::string bytes = encodeHeader(header, fields);
  bytes.push_back(static_cast<char>(kEndOfFile));
  native::File file;
  checkOpen(native::File::create(path, native::File::Share::Exclusive, false, file), GenCode::Create, path);
  checkOpen(file.writeAt(0, bytes.data(), bytes.size()), GenCode::Create, path);
  // Slots left by a killed writer of the table this one replaces.
  checkOpen(native::removeEntry(RecordJournal::pathOf(path)), GenCode::Create, path);
}

void DbfFile::open(const std::string& path, native::File::Access access, native::File::Share share) {
  native::File file;
  checkOpen(native::File::open(path, access, share, file), GenCode::Open, path);
  adopt(std::move(file), access, share);
}

void DbfFile::close() {
  endBlockMode();
  endAppendLease();
  const native::IoStatus failure = std::exchange(publishFailure_, {});
  appendLease_.reset();
  map_.reset();
  journal_.close();
  file_.close();
  check(failure, GenCode::Write, path());
}

native::File DbfFile::adopt(native::File file, native::File::Access access, native::File::Share share) {
  endBlockWrites();
  appendLease_.reset();
  map_.reset();
  native::File previous = std::exchange(file_, std::move(file));
  const std::string& path = file_.path();
  shared_ = share == native::File::Share::Shared;
  readOnly_ = access == native::File::Access::ReadOnly;
  unsigned char prefix[kHeaderPrefixSize];
  std::uint64_t size = 0;
  checkOpen(file_.size(size), GenCode::Open, path);
  if (size < kHeaderPrefixSize || !file_.readExactAt(0, prefix, sizeof prefix).ok()) {
    throwOpen(GenCode::Corruption, "damaged table header (file too short)", path);
  }
  const DbfHeader header = decodeHeaderPrefix(prefix);
  if (header.version != kVersionPlain && header.version != kVersionWithMemo) {
    throwOpen(GenCode::Corruption, "not a dBASE III table (version byte)", path);
  }
  if (header.headerLength < kHeaderPrefixSize + kFieldDescriptorSize + 1 || header.headerLength > size) {
    throwOpen(GenCode::Corruption, "damaged table header (header length)", path);
  }
  header_.assign(header.headerLength, '\0');
  checkOpen(file_.readExactAt(0, header_.data(), header_.size()), GenCode::Open, path);
  FieldList fields;
  if (std::string problem = decodeFields(std::string_view(header_).substr(kHeaderPrefixSize), fields);
      !problem.empty()) {
    throwOpen(GenCode::Corruption, "damaged table header: " + problem, path);
  }
  map_.attach(file_, !readOnly_);
  layout_ = RecordLayout(std::move(fields));
  if (layout_.recordLength() != header.recordLength) {
    throwOpen(GenCode::Corruption, "damaged table header: fields do not make up the record length", path);
  }
  version_ = header.version;
  headerLength_ = header.headerLength;
  ahead_.setShape(static_cast<std::size_t>(layout_.recordLength()), shared_);
  lastRead_ = 0;
  // Another process may append while this one opens: its record is in the
  // file before the header counts it, so the size taken after the count
  // was read always holds the counted records.
  checkOpen(file_.size(size), GenCode::Open, path);
  if (!countFits(header.recordCount, size)) {
    throwOpen(GenCode::Corruption, "record count beyond the size of the file", path);
  }
  count_ = countWritten_ = header.recordCount;
  dateWritten_ = header.lastUpdate;
  if (shared_ && !readOnly_) {
    appendLease_ = std::make_unique<native::ReadLease>(file_, kAppendLockOffset, std::nullopt, [this] { publishCount(); });
  }
  // Bytes past the counted records and their marker: records another open
  // appended and has not counted yet, or left behind when it was killed.
  if (size > recordOffset(count_ + 1) + 1) settleUnderAppendLock();
  journal_.bind(path, static_cast<std::size_t>(layout_.recordLength()), headerLength_, !shared_ && !readOnly_);
  putBackAll();
  return previous;
}

bool DbfFile::countFits(std::uint32_t count, std::uint64_t fileSize) const {
  return headerLength_ + std::uint64_t{count} * static_cast<std::uint64_t>(layout_.recordLength()) <= fileSize;
}

std::uint32_t DbfFile::refreshRecordCount() {
  // Nobody else appends in an exclusive open, nor while this one appends or
  // its batch keeps its count.
  if (!shared_ || appending_ || countKept_.load(std::memory_order_acquire)) return count_;
  return readCount(false);
}

std::uint32_t DbfFile::recordsInFile() {
  std::uint64_t size = 0;
  check(file_.size(size), GenCode::Read, path());
  const std::uint64_t start = recordOffset(1);
  return size < start ? 0 : static_cast<std::uint32_t>((size - start) / static_cast<std::uint64_t>(layout_.recordLength()));
}

std::uint32_t DbfFile::readCount(bool appendLockHeld) {
  unsigned char bytes[4];
  if (!map_.read(file_, 4, bytes, 4)) check(file_.readExactAt(4, bytes, 4), GenCode::Read, path());
  const std::uint32_t count = getLe32(bytes);
  if (wholeRecordPast(count)) return appendLockHeld ? settleTail() : settleUnderAppendLock();
  if (count != count_) {
    std::uint64_t size = 0;
    check(file_.size(size), GenCode::Read, path());
    takeCount(count, count, size);
  }
  return count_;
}

// Whole records begin with their deletion flag where the marker stood; the
// map shows zeros past the end of the file.
bool DbfFile::wholeRecordPast(std::uint32_t count) {
  char flag = '\0';
  if (map_.read(file_, recordOffset(count + 1), &flag, 1)) return isDeletionFlag(flag);
  std::uint64_t size = 0;
  check(file_.size(size), GenCode::Read, path());
  return size >= recordOffset(count + 2);
}

bool DbfFile::isDeletionFlag(char flag) { return flag == ' ' || flag == '*'; }

// An open for writing takes the append lock through its lease (another
// open of this process may hold it idle: take() ends that lease first); a
// read-only one waits for a read lock, which no appender holds.
std::uint32_t DbfFile::settleUnderAppendLock() {
  if (!shared_) return settleTail();
  if (readOnly_) {
    native::releaseIdleLeases();
    const native::ScopedRangeLock lock(file_, kAppendLockOffset, 1, native::File::LockKind::Read);
    check(lock.status(), GenCode::AppendLock, path());
    return settleTail();
  }
  const native::ReadLease::Hold hold(*appendLease_, native::File::LockKind::Write);
  check(hold.status(), GenCode::AppendLock, path());
  if (hold.fresh()) noteLockTaken();
  return settleTail();
}

// Under the append lock no live append is under way: the records past the
// count were written whole by an append whose process was killed before
// its count was written (the index entries of a record are made before
// it, so the orders hold them already); they are counted. What follows the
// last whole record - a record cut short, a cut left half done - goes,
// and the header counts the records, where the open may write.
std::uint32_t DbfFile::settleTail() {
  unsigned char bytes[4];
  check(file_.readExactAt(4, bytes, 4), GenCode::Read, path());
  const std::uint32_t counted = getLe32(bytes);
  std::uint64_t size = 0;
  check(file_.size(size), GenCode::Read, path());
  std::uint32_t count = counted;
  while (recordOffset(count + 2) <= size && isDeletionFlag(byteAt(recordOffset(count + 1)))) ++count;
  if (!readOnly_) {
    const std::uint64_t end = recordOffset(count + 1);
    if (size > end + 1 || (size == end + 1 && byteAt(end) != static_cast<char>(kEndOfFile))) cutAfter(count);
    if (count != counted) writeCount(count);
  }
  takeCount(count, readOnly_ ? counted : count, size);
  return count_;
}

char DbfFile::byteAt(std::uint64_t offset) {
  char byte = '\0';
  if (!map_.read(file_, offset, &byte, 1)) check(file_.readExactAt(offset, &byte, 1), GenCode::Read, path());
  return byte;
}

void DbfFile::takeCount(std::uint32_t count, std::uint32_t inHeader, std::uint64_t fileSize) {
  if (!countFits(count, fileSize)) {
    failWith(tableError(GenCode::Corruption, "record count beyond the size of the file", path()));
  }
  if (count < count_) ahead_.clear();
  count_ = count;
  countWritten_ = inHeader;
}

// The records the block holds are copied from it, the others read from
// the file (the block's appends reach the last record: nothing follows it).
void DbfFile::readRecords(std::uint32_t first, std::uint32_t count, char* out) const {
  if (!block_.overlaps(first, count)) return readFromFile(first, count, out);
  const std::size_t recordLength = static_cast<std::size_t>(layout_.recordLength());
  const std::uint32_t from = std::max(first, block_.first()), to = std::min(first + count, block_.end());
  if (from > first) readFromFile(first, from - first, out);
  block_.serve(from, to - from, out + std::size_t{from - first} * recordLength);
  if (to < first + count) readFromFile(to, first + count - to, out + std::size_t{to - first} * recordLength);
}

void DbfFile::readFromFile(std::uint32_t first, std::uint32_t count, char* out) const {
  const std::size_t recordLength = static_cast<std::size_t>(layout_.recordLength());
  const std::size_t length = std::size_t{count} * recordLength;
  if (length < kMappedReadLimit && map_.read(file_, recordOffset(first), out, length) &&
      !mayLieBeyondTheEnd(out[length - recordLength]))
    return;
  check(file_.readExactAt(recordOffset(first), out, length), GenCode::Read, path());
}

// The map serves each record fresh without a system call: no window needed.
void DbfFile::readRecordAhead(std::uint32_t recno, char* out) const {
  if (map_.attached()) {
    readRecords(recno, 1, out);
    return;
  }
  const bool following = recno == lastRead_ + 1;
  lastRead_ = recno;
  if (ahead_.serve(recno, out)) return;
  if (!following) {
    readRecords(recno, 1, out);
    return;
  }
  const std::uint32_t count = std::min(ahead_.capacity(), count_ - recno + 1);
  readRecords(recno, count, ahead_.buffer(count));
  ahead_.kept(recno, count);
  ahead_.serve(recno, out);
}

void DbfFile::writeRecord(std::uint32_t recno, const char* data, const char* onDisk) {
  const auto length = static_cast<std::size_t>(layout_.recordLength());
  // The bytes to write.
  const ByteStretch changed = onDisk && !blockWrites_ ? changedBytes(data, onDisk, length) : ByteStretch{0, length};
  if (changed.empty()) return;
  const auto [from, to] = changed;
  const std::uint64_t offset = recordOffset(recno);
  if (blockWrites_) {
    keepInBlock(recno, data, 1);
  } else if (!storeWhole(offset, data, from, to)) {
    if (RecordJournal::crossesPage(offset + from, to - from)) {
      journal_.write(file_, offset, data);
    } else {
      check(file_.writeAt(offset + from, data + from, to - from), GenCode::Write, path());
    }
  }
  ahead_.noteWrite(recno, data);
  touchUpdateDate();
}

bool DbfFile::storeWhole(std::uint64_t offset, const char* data, std::size_t from, std::size_t to) {
  constexpr std::size_t kWidth = native::kWholeStoreBytes;
  const auto length = static_cast<std::size_t>(layout_.recordLength());
  if (to - from > kWidth || length < kWidth) return false;
  // The store's bytes stay within the record, which the writer holds.
  const std::size_t start = std::min(from, length - kWidth);
  bool stored = false;
  check(map_.store(file_, offset + start, data + start, stored), GenCode::Write, path());
  return stored;
}

void DbfFile::putBackRecord(std::uint32_t recno) {
  if (!readOnly_ && crossesPage(recno) && journal_.putBackRecord(file_, recordOffset(recno))) ahead_.clear();
}

void DbfFile::putBackAll() {
  if (!readOnly_ && journal_.putBackAll(file_)) ahead_.clear();
}

std::uint32_t DbfFile::appendRecords(const char* data, std::uint32_t count) {
  const std::uint32_t first = count_ + 1;
  if (blockWrites_) {
    keepInBlock(first, data, count);
    count_ += count;
    return first;
  }
  const std::size_t length = std::size_t{count} * static_cast<std::size_t>(layout_.recordLength());
  try {
    if (length < kCopiedAppend) {  // the records and the marker in one write
      std::string& bytes = appendBytes_;
      bytes.assign(data, length);
      bytes.push_back(static_cast<char>(kEndOfFile));
      check(file_.writeAt(recordOffset(first), bytes.data(), bytes.size()), GenCode::Write, path());
    } else {  // many records: written where they are, the marker after them
      const char marker = static_cast<char>(kEndOfFile);
      check(file_.writeAt(recordOffset(first), data, length), GenCode::Write, path());
      check(file_.writeAt(recordOffset(first) + length, &marker, 1), GenCode::Write, path());
    }
    if (countMayWait_) {
      keepCount(first + count - 1);
    } else {
      writeCount(first + count - 1);
    }
  } catch (...) {
    // A full disk: the file ends where it ended before (cutting frees what
    // the failed write took, so the marker fits again).
    try {
      cutAfter(first - 1);
    } catch (const xbase::RuntimeError&) {
      // The append's own error is the one to report.
    }
    throw;
  }
  return first;
}

void DbfFile::withdrawLast(std::uint32_t recno) {
  if (blockWrites_) writeBlock();
  cutAfter(recno - 1);
  writeCount(recno - 1);
  countKept_.store(false, std::memory_order_release);
}

// The marker goes over a byte the file has (it never grows, so this works
// on a full disk), then the rest is cut.
void DbfFile::cutAfter(std::uint32_t count) {
  ahead_.clear();
  const std::uint64_t end = recordOffset(count + 1);
  const unsigned char eof = kEndOfFile;
  check(file_.writeAt(end, &eof, 1), GenCode::Write, path());
  check(file_.truncate(end + 1), GenCode::Write, path());
}

void DbfFile::writeCount(std::uint32_t count) {
  // Date and count in one write: bytes 1..7 of the header.
  unsigned char bytes[7];
  const xbase::Date date = currentDate();
  encodeUpdateDate(date, bytes);
  putLe32(bytes + 3, count);
  check(file_.writeAt(1, bytes, sizeof bytes), GenCode::Write, path());
  count_ = countWritten_ = count;
  dateWritten_ = date;
}

void DbfFile::keepCount(std::uint32_t count) {
  const xbase::Date date = currentDate();
  encodeUpdateDate(date, keptHeader_);
  putLe32(keptHeader_ + 3, count);
  count_ = count;
  dateWritten_ = date;
  countKept_.store(true, std::memory_order_release);
}

// A failed write is told at the next append: the lock goes anyway, and the
// next open for writing cuts the records the header does not count.
void DbfFile::publishCount() noexcept {
  if (!countKept_.load(std::memory_order_acquire)) return;
  publishFailure_ = file_.writeAt(1, keptHeader_, sizeof keptHeader_);
  countKept_.store(false, std::memory_order_release);
}

DbfFile::AppendLock::AppendLock(DbfFile& dbf) : dbf_(dbf) {
  if (!dbf.shared_) return;
  if (!dbf.appendLease_) failWith(tableError(GenCode::ReadOnly, "table opened read-only", dbf.path()));
  hold_.emplace(*dbf.appendLease_, native::File::LockKind::Write);
  check(hold_->status(), GenCode::AppendLock, dbf.path());
  dbf.appending_ = true;
  try {
    check(std::exchange(dbf.publishFailure_, {}), GenCode::Write, dbf.path());
    if (hold_->fresh()) {
      noteLockTaken();
      dbf.readCount(true);  // another process may have appended since
    }
  } catch (...) {
    dbf.appending_ = false;
    throw;
  }
  dbf.countMayWait_ = hold_->kept();
}

DbfFile::AppendLock::~AppendLock() { dbf_.countMayWait_ = dbf_.appending_ = false; }

xbase::Date DbfFile::currentDate() {
  const std::int64_t now = std::time(nullptr);
  if (dateNow_.empty() || now - dateCheckedAt_ >= 60) {
    dateNow_ = xbase::today();
    dateCheckedAt_ = now;
  }
  return dateNow_;
}

void DbfFile::touchUpdateDate() {
  const xbase::Date date = currentDate();
  if (date == dateWritten_) return;
  unsigned char bytes[3];
  encodeUpdateDate(date, bytes);
  check(file_.writeAt(1, bytes, sizeof bytes), GenCode::Write, path());
  dateWritten_ = date;
}

void DbfFile::sync() {
  if (blockWrites_) writeBlock();
  endAppendLease();
  check(std::exchange(publishFailure_, {}), GenCode::Write, path());
  check(file_.sync(), GenCode::Write, path());
}

void DbfFile::beginBlockWrites() {
  if (shared_ || readOnly_) throw std::logic_error("block writes need a table opened exclusively for writing");
  blockWrites_ = true;
  block_.setRecordLength(static_cast<std::size_t>(layout_.recordLength()));
}

void DbfFile::endBlockWrites() {
  if (!blockWrites_) return;
  writeBlock();
  endBlockMode();
}

void DbfFile::keepInBlock(std::uint32_t recno, const char* data, std::uint32_t count) {
  if (block_.keep(recno, data, count)) return;
  writeBlock();
  block_.keep(recno, data, count);
}

void DbfFile::writeBlock() {
  if (block_.empty()) return;
  const std::string_view bytes = block_.bytes();
  try {
    if (block_.end() == count_ + 1) {  // the last record: the marker joins it
      std::string& withMarker = appendBytes_;
      withMarker.assign(bytes);
      withMarker.push_back(static_cast<char>(kEndOfFile));
      check(file_.writeAt(recordOffset(block_.first()), withMarker.data(), withMarker.size()), GenCode::Write, path());
    } else {
      check(file_.writeAt(recordOffset(block_.first()), bytes.data(), bytes.size()), GenCode::Write, path());
    }
    block_.clear();
    if (count_ != countWritten_) {
      writeCount(count_);
    } else {
      touchUpdateDate();
    }
  } catch (...) {
    // A full disk: the appends since the count was written go.
    block_.clear();
    try {
      if (count_ != countWritten_) cutAfter(countWritten_);
    } catch (const xbase::RuntimeError&) {
      // The write's own error is the one to report.
    }
    count_ = countWritten_;
    throw;
  }
}

}  // namespace gm::table
