/*
 * Replaces whole files by filling a temporary in the target's directory and renaming it over the
 * target. Both public writers pass replaceWith a function that supplies the contents, and it
 * handles the sync, the rename and the cleanup. removeAbandonedCopies recognises leftovers by name
 * and deletes those it can lock.
 */
#include "platform/native/file_copy.h"

#include <filesystem>
#include <vector>

#include "platform/native/file_names.h"

namespace gm::native {
namespace {

constexpr std::size_t kChunk = 8 << 20;
constexpr const char* kTemporaryExtension = ".$cp";
constexpr std::size_t kTemporaryNameLength = 7 + 4;  // "$" and six letters, ".$cp"

// Tests length, first character and extension, not the six in between: "$AB12CD.$cp" has 1 + 6 + 4
// = 11 characters and matches.
bool temporaryName(const std::string& name) {
  return name.size() == kTemporaryNameLength && name.front() == '$' && name.ends_with(kTemporaryExtension);
}

// Writes the new file beside `to` with `fill`, then renames it over `to`.
template <class Fill>
IoStatus replaceWith(const std::string& to, Fill&& fill) {
  File temporary;
  IoStatus status = File::createTemporary(to, kTemporaryExtension, temporary);
  if (!status.ok()) return status;
  const std::string temporaryPath = temporary.path();
  status = fill(temporary);
  // The contents must be on disk before the rename, or a crash could leave the new name on
  // incomplete data.
  if (status.ok()) status = temporary.sync();
  temporary.close();
  if (status.ok()) status = renameEntry(temporaryPath, to);
  if (!status.ok()) {
    removeEntry(temporaryPath);
    return status;
  }
  // The rename is a change to the directory, which syncing the file does not cover.
  syncDirectoryOf(to);
  return status;
}

}  // namespace

IoStatus copyFileDurably(const std::string& from, const std::string& to) {
  File source;
  IoStatus status = File::open(from, File::Access::ReadOnly, File::Share::Unlocked, source);
  if (!status.ok()) return status;
  return replaceWith(to, [&source](File& target) {
    std::uint64_t offset = 0;
    while (true) {
      std::size_t copied = 0;
      const IoStatus step = target.copyFrom(source, offset, kChunk, copied);
      // A count of 0 marks the end of the source. A 20 MiB file takes steps of 8, 8 and 4 MiB,
      // then one that copies nothing.
      if (!step.ok() || copied == 0) return step;
      offset += copied;
    }
  });
}

IoStatus replaceFileDurably(const std::string& path, const std::string& bytes) {
  return replaceWith(path, [&bytes](File& target) { return target.writeAt(0, bytes.data(), bytes.size()); });
}

int removeAbandonedCopies(const std::string& directory) {
  // Names are collected first so that entries are not removed from a directory still being walked.
  std::vector<std::string> abandoned;
  std::error_code failure;
  for (std::filesystem::directory_iterator it(directory.empty() ? "." : directory, failure);
       !failure && it != std::filesystem::directory_iterator(); it.increment(failure)) {
    if (temporaryName(it->path().filename().string())) abandoned.push_back(it->path().string());
  }
  int removed = 0;
  for (const std::string& path : abandoned) {
    File held;
    // Opened with the copy's own lock: a running copy keeps it from us.
    if (!File::open(path, File::Access::ReadOnly, File::Share::Exclusive, held).ok()) continue;
    // `held` keeps its exclusive lock while the name is removed. A file that cannot be removed is
    // passed over and not counted.
    if (!removeEntry(path).ok()) continue;
    syncDirectoryOf(path);
    ++removed;
  }
  return removed;
}

}  // namespace gm::native
