// The numeric file handles of the low-level file functions (FOPEN, FCREATE,
// FREAD, FWRITE, FSEEK, FCLOSE, FERASE, FRENAME, FERROR) and of the binary
// file object: a table of open files per runtime context, with the last
// operating-system error of the context (FERROR).
//
// The table is a context extension (FileHandles::current()), so handles are
// valid only in the context that opened them, and every file still open is
// closed when the context ends. Handles are small positive numbers, the
// lowest free one first; -1 is the failed open. Each handle keeps its own
// position (reads and writes move it). Every operation sets lastError():
// 0 on success, else a code of os_error.h.
//
// Names are taken without their trailing blanks and found without regard
// to case in their directory (file_names.h); a new file gets the name as
// given. Not thread-safe: the context's thread uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/native/file.h"

namespace gm::xbase {
class Context;
}

namespace gm::native {

// FOPEN's mode: an access (0 read, 1 write, 2 read-write) plus a sharing
// mode. Exclusive and deny-read take an exclusive share lock, deny-write a
// shared one; compatibility and deny-none take none. Write-only opens read
// and write.
enum FileModeBits : int {
  kFileRead = 0,
  kFileWrite = 1,
  kFileReadWrite = 2,
  kShareCompatible = 0,
  kShareExclusive = 16,
  kShareDenyWrite = 32,
  kShareDenyRead = 48,
  kShareDenyNone = 64,
};

// FCREATE's attribute: only read-only has an effect (the file's write
// permissions are removed after it is made; the handle still writes).
inline constexpr int kAttributeReadOnly = 1;

enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

class FileHandles {
 public:
  explicit FileHandles(xbase::Context&) {}
  FileHandles(const FileHandles&) = delete;
  FileHandles& operator=(const FileHandles&) = delete;

  // The table of the current context.
  static FileHandles& current();

  // A handle, or -1.
  int open(std::string_view name, int mode);
  // Creates or truncates the file and opens it read-write; a handle or -1.
  int create(std::string_view name, int attribute = 0);
  bool close(int handle);
  bool isOpen(int handle) const { return files_.count(handle) != 0; }

  // Up to n bytes from the handle's position (fewer at the end of the file).
  std::string read(int handle, std::size_t n);
  // The count written: all of the data, or 0 on failure.
  std::size_t write(int handle, std::string_view data);
  // The new position, or -1 (the position unchanged) for a bad handle or a
  // position before the start.
  std::int64_t seek(int handle, std::int64_t offset, SeekOrigin origin);

  bool erase(std::string_view name);
  // Fails when the new name exists already.
  bool rename(std::string_view from, std::string_view to);

  int lastError() const { return lastError_; }

 private:
  struct OpenFile {
    File file;
    std::uint64_t position = 0;
  };
  OpenFile* find(int handle);
  int adopt(File file);
  bool note(const IoStatus& status);

  std::map<int, OpenFile> files_;
  int lastError_ = 0;
};

// A file name without its trailing blanks.
std::string fileNameArg(std::string_view name);

}  // namespace gm::native
