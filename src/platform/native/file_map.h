// A shared memory map of an open File, through which its bytes are read -
// and, for a file opened for writing, overwritten - without a system call:
// on a file system where every process sees one page cache (the local
// ones), a read of the map sees exactly what other processes wrote, and
// what is written into it is what their reads see next, as with pread and
// pwrite. On other file systems (network ones, FUSE, overlays, or any the
// check does not know) the map stays empty: reads decline, so the owner
// reads with pread, and writes go out with pwrite, whose freshness there
// rests on the locks.
//
// The map reaches further than the file (twice its size), so records that
// others append later are read through it as well; a read beyond it grows
// the map when the file has grown, else declines. A read whose bytes the
// file no longer holds (another process cut it after this one learned its
// length) declines as well: the memory fault it meets is caught (and only
// that one), never a crash - the pread that follows reports the short file.
//
// Only bytes the file holds for good are written through the map: the
// owner says so by calling overwrite() (a counted record, a header, a page
// of an index's tree: bytes no process cuts while the file is open), and
// the map writes them only within the length it knows the file to have -
// bytes past the end go out with pwrite, which grows the file, where a
// store into the map would be lost. Appends use extend(), which always
// writes with pwrite. A write into the map lands in the page cache at
// once, as a pwrite does, so a process killed after it leaves the bytes
// written; one killed during the copy itself (tens of nanoseconds for an
// index page) may leave those bytes half written, which a pwrite within one
// memory page never does. The file's modification time follows at the next
// write-back.
//
// The file system is asked for with fstatfs, which the seam of io_seam.h
// sees as a Stat (a test fails it to keep a file unmapped); a write into
// the map is seen as a Write marked `mapped`; the map's own mmap and munmap
// are not seen by the seam.
//
// Owned by one object and moved, never copied, beside the File it maps,
// which each call names and which stays open while the map is attached.
// Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/native/file.h"

namespace gm::native {

// Whether a file system of this statfs(2) type shares one page cache among
// the processes of the machine, so that a memory map sees every pwrite.
bool sharesOnePageCache(std::int64_t fileSystemType);

class FileMap {
 public:
  FileMap() = default;
  ~FileMap() { reset(); }
  FileMap(FileMap&& other) noexcept;
  FileMap& operator=(FileMap&& other) noexcept;
  FileMap(const FileMap&) = delete;
  FileMap& operator=(const FileMap&) = delete;

  // Maps `file` when its file system allows it (a failed check or map
  // leaves the map empty: reads then decline, writes use pwrite); the map
  // is writable when the file was opened for writing.
  void attach(const File& file);
  // Unmaps.
  void reset();
  bool attached() const { return base_ != nullptr; }

  // Copies n bytes at the offset of `file` (the one attached) into `out`;
  // false when the map cannot serve them (the caller then reads the file).
  bool read(const File& file, std::uint64_t offset, void* out, std::size_t n);

  // Writes n bytes at the offset of `file` over bytes it holds for good
  // (see above): into the map where it can, else with File::writeAt.
  IoStatus overwrite(File& file, std::uint64_t offset, const void* data, std::size_t n);
  // Writes n bytes that may reach past the end of `file` (an append) with
  // File::writeAt; the map learns the file's new length.
  IoStatus extend(File& file, std::uint64_t offset, const void* data, std::size_t n);
  // Cuts `file` to `length` (File::truncate); the map forgets what lay
  // past the cut.
  IoStatus truncate(File& file, std::uint64_t length);

 private:
  // Maps `length` bytes of the file (replacing the map); false on failure.
  bool map(const File& file, std::size_t length);
  // Learns a length the file has now (from fstat or a write that reached it).
  void holds(std::uint64_t end);
  // Lets the map be written; false when the system refuses.
  bool startWriting();

  char* base_ = nullptr;
  std::size_t length_ = 0;
  bool writable_ = false;  // the file was opened for writing
  bool writing_ = false;   // the map is writable (since its first write)
  // A length the file has for certain: bytes below it are written through
  // the map, those past it with pwrite.
  std::uint64_t fileLength_ = 0;
};

}  // namespace gm::native
