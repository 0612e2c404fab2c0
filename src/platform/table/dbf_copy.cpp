/*
 * Records are laid down behind a gap the size of the header: add() gathers them, writeBuffered()
 * moves the offset on, and finish() fills the gap once the count is known. It gives the file away,
 * so it is called once, last.
 */
#include "platform/table/dbf_copy.h"

#include "platform/table/dbf_structure.h"
#include "platform/table/little_endian.h"
#include "platform/table/table_error.h"
#include "platform/xbase/clock.h"

namespace gm::table {
namespace {

constexpr std::size_t kChunk = 256 * 1024;

}  // namespace

// written_ starts from the member header_, declared before it; the parameter is already moved
// from.
DbfCopy::DbfCopy(native::File file, std::string header, std::size_t recordLength)
    : file_(std::move(file)), header_(std::move(header)), recordLength_(recordLength), written_(header_.size()) {
  // add() checks the size after appending, so the buffer can pass kChunk by almost one record.
  buffer_.reserve(kChunk + recordLength);
}

void DbfCopy::add(const char* record) {
  buffer_.append(record, recordLength_);
  ++count_;
  if (buffer_.size() >= kChunk) writeBuffered();
}

void DbfCopy::writeBuffered() {
  check(file_.writeAt(written_, buffer_.data(), buffer_.size()), xbase::GenCode::Write, file_.path());
  written_ += buffer_.size();
  buffer_.clear();
}

native::File DbfCopy::finish() {
  buffer_.push_back(static_cast<char>(kEndOfFile));
  writeBuffered();
  auto* prefix = reinterpret_cast<unsigned char*>(header_.data());
  // Bytes 1 to 3 take the date, 4 to 7 the count; the rest stays as in the old header.
  encodeUpdateDate(xbase::today(), prefix + 1);
  putLe32(prefix + 4, count_);
  check(file_.writeAt(0, header_.data(), header_.size()), xbase::GenCode::Write, file_.path());
  check(file_.sync(), xbase::GenCode::Write, file_.path());
  return std::move(file_);
}

}  // namespace gm::table
