// Print files (*.PRN) on disk: the writer a report prints into, the list of
// the print files of a folder, and their removal.
//
// A print file is written by one report at a time: the writer holds an
// exclusive share lock on it (file.h) from open to close, so a second user
// - or a second report of this session - that picks the same name is
// refused with kOsSharingViolation (32) instead of mixing its pages into the
// file. Writes go through a 64 KB buffer; a failed write is reported by the
// write that meets it or by close(), never lost: the bytes not written stay
// held (and later writes after them) until retry() writes them at the same
// place or unwritten() hands them over.
//
// A writer is used by one thread; the listing keeps no state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/file.h"
#include "platform/xbase/clock.h"

namespace gm::native {

class PrintFileWriter {
 public:
  enum class Mode { Replace, Append };

  PrintFileWriter() = default;
  ~PrintFileWriter();
  PrintFileWriter(PrintFileWriter&&) = default;
  PrintFileWriter& operator=(PrintFileWriter&&) = default;

  // Opens (creating when missing) the file for this writer alone; Replace
  // empties it once the lock is held, Append writes after its end.
  static IoStatus open(const std::string& path, Mode mode, PrintFileWriter& out);

  bool isOpen() const { return file_.isOpen(); }
  const std::string& path() const { return file_.path(); }
  IoStatus write(std::string_view bytes);
  // Writes what is buffered.
  IoStatus flush();
  // After a failure: the held bytes written again where they belong.
  IoStatus retry();
  // The bytes held back by a failure (none are held afterwards).
  std::string unwritten();
  // Writes what is buffered and closes; the first error of the file.
  IoStatus close();

 private:

  File file_;
  std::uint64_t end_ = 0;
  std::string buffer_;
  IoStatus error_;
};

// Whether the file could be written by a new writer now: 0 when it is
// absent or free, else the code of the failure (32 while another writer
// holds it, 5 without the right to write it).
int printFileAvailable(const std::string& path);

struct DirectoryFile {
  std::string name;        // as on disk
  std::uint64_t size = 0;
  xbase::LocalNow modified;  // local date and time of the last change
};

// The regular files of the directory whose names match the mask ("*.PRN";
// case ignored), sorted by name (case ignored); empty when the directory
// cannot be read.
std::vector<DirectoryFile> listFiles(const std::string& directory, std::string_view mask);

}  // namespace gm::native
