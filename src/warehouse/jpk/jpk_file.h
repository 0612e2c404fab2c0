// The JPK file being written: created when the export has every answer,
// filled through a small buffer (a JpkSink), put on disk and closed at the end. Every
// write is checked: after a failed write or close the file is removed, so
// a full disk never leaves a truncated file behind a success message.
//
// Used by the export (jpk_export.h); one thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/native/file.h"

namespace gm::jpk {

// Where the file's lines go: a text the layout appends to, written out in
// blocks once it grows large. The export's checked file and an open file
// handle of the routines called by name are the two.
class JpkSink {
 public:
  virtual ~JpkSink() = default;
  std::string& buffer() { return buffer_; }
  // Writes the buffer out when it holds more than a block.
  void flushIfFull();

 protected:
  JpkSink();
  // Writes the buffer out and empties it.
  virtual void flush() = 0;
  std::string buffer_;
};

class JpkFile final : public JpkSink {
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

  // Writes the rest, puts the file on disk and closes it; false (and the
  // file removed) when any write failed.
  bool finish();

 private:
  void flush() override;

  std::string path_;
  native::File file_;
  native::IoStatus status_;
  std::uint64_t written_ = 0;
  bool finished_ = false;
};

}  // namespace gm::jpk
