/*
 * Writes pieces one after another at a running offset and remembers the first problem, after which
 * write() refuses further pieces.
 */
#include "library/registers/file_sink.h"

#include "platform/native/directories.h"

namespace gm::registers {

FileSink::FileSink(std::string path) : path_(std::move(path)) {
  const native::IoStatus created = native::File::create(path_, native::File::Share::Unlocked, false, file_);
  if (!created.ok()) problem_ = created.message;
}

bool FileSink::write(std::string_view piece) {
  if (!problem_.empty()) return false;
  const native::IoStatus status = file_.writeAt(written_, piece.data(), piece.size());
  if (!status.ok()) {
    problem_ = status.message;
    return false;
  }
  written_ += piece.size();
  return true;
}

void FileSink::finish(bool keep) {
  // Asked before close(), while the handle still tells. A file that could not be created here is
  // not erased.
  const bool made = file_.isOpen();
  file_.close();
  if (made && !keep) native::eraseFile(path_);
}

}  // namespace gm::registers
