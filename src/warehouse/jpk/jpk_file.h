// The JPK file being written: created when the export has every answer,
// filled through a small buffer, put on disk and closed at the end. Every
// write is checked: after a failed write or close the file is removed, so
// a full disk never leaves a truncated file behind a success message.
//
// Used by the export (jpk_export.h); one thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/native/file.h"

namespace gm::jpk {

class JpkFile {
 public:
  // Creates (or empties) the file at the Linux path; check ok().
  explicit JpkFile(std::string path);
  // Removes the file unless finish() succeeded.
  ~JpkFile();
  JpkFile(const JpkFile&) = delete;
  JpkFile& operator=(const JpkFile&) = delete;

  bool ok() const { return status_.ok(); }
  const native::IoStatus& status() const { return status_; }
  const std::string& path() const { return path_; }

  // The text the layout appends to; written out once it grows large.
  std::string& buffer() { return buffer_; }
  // Writes the buffer out when it holds more than a block.
  void flushIfFull();
  // Writes the rest, puts the file on disk and closes it; false (and the
  // file removed) when any write failed.
  bool finish();

 private:
  void flush();

  std::string path_;
  native::File file_;
  native::IoStatus status_;
  std::string buffer_;
  std::uint64_t written_ = 0;
  bool finished_ = false;
};

}  // namespace gm::jpk
