// The binary file object (class BINARYFILE, made by FILENEW): a file opened
// through the context's numeric handles (file_handles.h) with the state the
// program reads as data - the name, the handle (-1 when closed), the last
// operating-system error, the position, the bytes moved by the last read or
// write and the data of the last read. Each method records the error and
// answers success.
//
// The handle belongs to the context's handle table, as an FOPEN handle
// does: the program may pass handle() to FWRITE or ZAPLIN, and a file left
// open when the object is dropped closes when the context ends. Use the
// object in the context (thread) that made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::native {

class BinaryFile final : public xbase::Object {
 public:
  std::string_view className() const override { return "BINARYFILE"; }

  // FILENAME: the name of the last CREATE, OPEN or APPEND, trimmed and in
  // upper case (the file itself is used under the trimmed name as given).
  const std::string& fileName() const { return fileName_; }
  int handle() const { return handle_; }
  int error() const { return error_; }
  std::int64_t position() const { return position_; }
  std::size_t count() const { return count_; }
  const std::string& buffer() const { return buffer_; }

  // CREATE and OPEN work only while the object is closed (else false,
  // nothing changed). `mode` is FOPEN's.
  bool create(std::string_view file, int attribute = 0);
  bool open(std::string_view file, int mode = 0);
  // Opens the file for writing at its end, or creates it when it is absent.
  bool append(std::string_view file);
  bool close();
  // `origin` 0 from the start, 1 from the position, 2 from the end.
  bool seek(std::int64_t offset, int origin = 0);
  // True when all `n` bytes came; buffer() holds what came.
  bool read(std::size_t n);
  // True when every byte went.
  bool write(std::string_view data);
  // Closes the file, then erases it; true when it is gone.
  bool erase();

 private:
  bool closed() const { return handle_ < 0; }
  void remember(std::string_view file);
  bool opened(int handle);
  bool record();

  std::string fileName_;
  std::string path_;
  int handle_ = -1;
  int error_ = 0;
  std::int64_t position_ = 0;
  std::size_t count_ = 0;
  std::string buffer_;
};

}  // namespace gm::native
