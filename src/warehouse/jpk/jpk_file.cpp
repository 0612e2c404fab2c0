/*
 * Gathers text in memory and writes it at a running offset to a file opened for exclusive use,
 * then syncs and closes it in finish(). A file still open and unfinished at destruction is closed
 * first and then removed.
 */
#include "warehouse/jpk/jpk_file.h"

#include "platform/native/file_names.h"

namespace gm::jpk {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

JpkSink::JpkSink() { buffer_.reserve(2 * kBlock); }

void JpkSink::flushIfFull() {
  if (buffer_.size() >= kBlock) flush();
}

JpkFile::JpkFile(std::string path) : path_(std::move(path)) {
  status_ = native::File::create(path_, native::File::Share::Exclusive, false, file_);
}

JpkFile::~JpkFile() {
  if (finished_ || !file_.isOpen()) return;
  file_.close();
  native::removeFile(path_);
}

void JpkFile::flush() {
  // The first failed status sticks: later flushes write nothing, and finish() reports it.
  if (!status_.ok() || buffer_.empty()) return;
  status_ = file_.writeAt(written_, buffer_.data(), buffer_.size());
  written_ += buffer_.size();
  buffer_.clear();
}

bool JpkFile::finish() {
  flush();
  if (status_.ok()) status_ = file_.sync();
  file_.close();
  if (!status_.ok()) {
    native::removeFile(path_);
  }
  finished_ = true;
  return status_.ok();
}

}  // namespace gm::jpk
