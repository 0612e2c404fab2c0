// A new DBF file written from the header of another and records handed in
// one by one (pack writes the live records of a table, zap none): the
// records go out in large sequential writes, then the end-of-file marker,
// then the header with the count and today's date, and the file is put on
// disk.
//
// Used by Table's maintenance with a file of a TableRewrite. Errors are
// raised (table_error.h). Not thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "platform/native/file.h"

namespace gm::table {

class DbfCopy {
 public:
  // `header` is the old file's header as stored (DbfFile::headerBytes).
  DbfCopy(native::File file, std::string header, std::size_t recordLength);

  void add(const char* record);
  std::uint32_t count() const { return count_; }
  // Completes the file and hands it back.
  native::File finish();

 private:
  void writeBuffered();

  native::File file_;
  std::string header_;
  std::size_t recordLength_;
  std::string buffer_;
  std::uint64_t written_;
  std::uint32_t count_ = 0;
};

}  // namespace gm::table
