// A file the body of a download is written into piece by piece: the flat
// file's archive and the FTP client's listing and download. A sink that
// failed, or is dropped, can remove its file, so that a failed download
// leaves nothing behind.
//
// One thread per sink; the caller owns the path's directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/native/file.h"

namespace gm::registers {

class FileSink {
 public:
  // Creates (or empties) the file; problem() tells when it could not.
  explicit FileSink(std::string path);
  bool write(std::string_view piece);
  // The file closed; removed too unless `keep`.
  void finish(bool keep);
  // "" while all is well, else the operating system's text.
  const std::string& problem() const { return problem_; }

 private:
  std::string path_;
  native::File file_;
  std::uint64_t written_ = 0;
  std::string problem_;
};

}  // namespace gm::registers
