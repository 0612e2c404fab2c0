/*
 * A file object that works through the current context's handle table. Opening methods store the
 * name first, then pass the new handle to opened(), which resets the position. After a handle
 * operation record() copies the table's last error, and the results combine it with byte counts
 * where these matter. The position is tracked here from the bytes moved.
 */
#include "platform/native/binary_file.h"

#include <memory>

#include "platform/native/file_functions.h"
#include "platform/native/file_handles.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/memvars.h"

namespace gm::native {
namespace {

FileHandles& handles() { return FileHandles::current(); }

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // An empty or all-blank name gives an empty view; past this point a last non-blank is certain to
  // exist.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void BinaryFile::remember(std::string_view file) {
  path_ = std::string(trimmed(file));
  fileName_ = xbase::upperName(path_);
}

bool BinaryFile::record() {
  error_ = handles().lastError();
  return error_ == kOsOk;
}

bool BinaryFile::opened(int handle) {
  handle_ = handle;
  position_ = 0;
  return record();
}

bool BinaryFile::create(std::string_view file, int attribute) {
  if (!closed()) return false;
  remember(file);
  return opened(handles().create(path_, attribute));
}

bool BinaryFile::open(std::string_view file, int mode) {
  if (!closed()) return false;
  remember(file);
  return opened(handles().open(path_, mode));
}

bool BinaryFile::append(std::string_view file) {
  if (!closed()) return false;
  remember(file);
  if (!fileExists(path_)) return opened(handles().create(path_));
  // opened() sets the position to 0, and the seek then moves it to the end; a failed open skips
  // the seek and keeps its error.
  return opened(handles().open(path_, kFileWrite)) && seek(0, static_cast<int>(SeekOrigin::End));
}

bool BinaryFile::close() {
  const bool ok = handles().close(handle_);
  // The handle is forgotten only when closing worked, so after a failure the object still counts
  // as open.
  if (ok) handle_ = -1;
  return record() && ok;
}

bool BinaryFile::seek(std::int64_t offset, int origin) {
  // Checked before the cast to SeekOrigin; the handle table is not asked and the position stays.
  if (origin < 0 || origin > 2) {
    error_ = kOsInvalidParameter;
    return false;
  }
  const std::int64_t moved = handles().seek(handle_, offset, static_cast<SeekOrigin>(origin));
  if (moved >= 0) position_ = moved;
  return record();
}

bool BinaryFile::read(std::size_t n) {
  buffer_ = handles().read(handle_, n);
  count_ = buffer_.size();
  position_ += static_cast<std::int64_t>(count_);
  // With 40 bytes left, read(100) sets the count to 40, advances the position by 40 and answers
  // false, even if no error was recorded.
  return record() && count_ == n;
}

bool BinaryFile::write(std::string_view data) {
  count_ = handles().write(handle_, data);
  position_ += static_cast<std::int64_t>(count_);
  return record() && count_ == data.size();
}

bool BinaryFile::erase() {
  if (!closed()) close();
  handles().erase(path_);
  record();
  // Success is judged by the file's absence, so a file that was never there also gives true,
  // whatever error was recorded.
  return !fileExists(path_);
}

void registerBinaryFileFunctions(xbase::FunctionTable& table) {
  table.add("FILENEW", [](xbase::Args&) { return xbase::Value(xbase::ObjectRef(std::make_shared<BinaryFile>())); },
            xbase::Reach::Program);
}

}  // namespace gm::native
