// Closes files on a thread of its own. Closing the last descriptor of a big
// file that was renamed over or removed frees its pages, which takes
// milliseconds; a table that swapped in rewritten files hands the replaced
// ones here instead of waiting for that (table_maintenance.cpp).
//
// Each batch waits for the one before it; the destructor waits for the
// last, so no file outlives its owner's closer. Used by one thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/native/file.h"

namespace gm::native {

class FileCloser {
 public:
  FileCloser();
  ~FileCloser();
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

  // Closes the files (those not open are skipped) after the earlier ones.
  void close(std::vector<File> files);

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace gm::native
