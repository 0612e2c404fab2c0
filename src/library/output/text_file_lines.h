// The lines of a text file, read in place (a print file may be hundreds of
// megabytes): a line ends at CR LF and is taken at most `maxLength` bytes at
// a time (1,024 for the viewer), so a longer line comes as several; moving
// back finds the CR LF that ends the line before within the 1,024 bytes
// before it. Positions are byte offsets of line starts.
//
// Reads go through a 64 KB window, so paging costs no system call until it
// leaves the window. Opened read-only without a lock: a file another report
// is still writing can be viewed. One thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/native/file.h"

namespace gm::output {

inline constexpr std::size_t kViewedLineLength = 1024;

class TextFileLines {
 public:
  struct Line {
    std::string text;       // without its CR LF
    std::uint64_t next = 0; // offset of the next line
  };

  static native::IoStatus open(const std::string& path, TextFileLines& out);

  std::uint64_t size() const { return size_; }
  // The line at the offset (an empty line, next == size, at the end).
  Line lineAt(std::uint64_t offset, std::size_t maxLength = kViewedLineLength);
  // The start of the line before the one at the offset; 0 at the start.
  std::uint64_t previousStart(std::uint64_t offset);
  // The start of the last line (0 for an empty file).
  std::uint64_t lastStart();
  // The first read failure met, if any.
  const native::IoStatus& status() const { return status_; }

 private:
  // The bytes [offset, offset + n) as far as the file has them.
  std::string_view bytes(std::uint64_t offset, std::size_t n);

  native::File file_;
  std::uint64_t size_ = 0;
  std::string window_;
  std::uint64_t windowStart_ = 0;
  native::IoStatus status_;
};

}  // namespace gm::output
