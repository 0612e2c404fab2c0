// A shared memory map of an open File, through which its bytes are read
// without a system call: on a file system where every process sees one
// page cache (the local ones), a read of the map sees exactly what other
// processes wrote with pwrite, as a pread would, and they see what is
// stored into it. On other file systems (network ones, FUSE, overlays, or
// any the check does not know) the map stays empty and read() and store()
// decline, so the owner reads and writes with pread and pwrite, whose
// freshness there rests on the locks.
//
// A map of a file open for writing takes stores of kWholeStoreBytes bytes
// (map_copy.h), each made by one instruction, which no kill can cut
// short: a few bytes changed are written without a system call. Anything
// longer is written with pwrite, which a kill cannot cut within a page.
//
// The map reaches further than the file (twice its size), so records that
// others append later are read through it as well; a read beyond it grows
// the map when the file has grown, else declines. A read whose bytes the
// file no longer holds (another process cut it after this one learned its
// length) declines as well: the memory fault it meets is caught (and only
// that one), never a crash - the pread that follows reports the short file.
//
// The file system is asked for with fstatfs, which the seam of io_seam.h
// sees as a Stat (a test fails it to keep a file unmapped); the map's own
// mmap and munmap are not seen by the seam.
//
// Owned by one object and moved, never copied, beside the File it maps,
// which each read names and which stays open while the map is attached.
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
  // leaves the map empty: reads then decline), for stores as well when
  // `writable` (the file must be open for writing).
  void attach(const File& file, bool writable = false);
  // Unmaps.
  void reset();
  bool attached() const { return base_ != nullptr; }

  // Copies n bytes at the offset of `file` (the one attached) into `out`;
  // false when the map cannot serve them (the caller then reads the file).
  bool read(const File& file, std::uint64_t offset, void* out, std::size_t n);
  // Stores kWholeStoreBytes bytes at the offset of `file` (the one
  // attached) by one instruction; the seam sees a write (IoRequest::mapped)
  // and may fail it, which is returned. `stored` is false when the map
  // cannot take them (the caller writes them) - as are bytes past the
  // process's file-size limit (ulimit -f), whose write the system refuses.
  // The bytes must lie within the file: a store does not lengthen it, and
  // one past its end within its last page would be lost.
  IoStatus store(File& file, std::uint64_t offset, const void* bytes, bool& stored);

 private:
  // Maps `length` bytes of the file (replacing the map); false on failure.
  bool map(const File& file, std::size_t length);
  // Whether the map reaches n bytes at the offset, mapping the file anew
  // when it has grown past the map.
  bool reaches(const File& file, std::uint64_t offset, std::size_t n);

  char* base_ = nullptr;
  std::size_t length_ = 0;
  bool writable_ = false;
  std::uint64_t sizeLimit_ = 0;  // the file-size limit when the map was made
};

}  // namespace gm::native
