// The seam of the boundary to the operating system: the system calls of
// open files (file.h), of name look-ups and directory-entry changes
// (file_names.h) and of the atomic replacement of a file (posix_file.h)
// pass through it first, so that a test can fail a write, a rename or a
// sync on purpose, or fill the disk, and a benchmark can count the calls.
//
// The program never installs a seam; a call then costs one atomic load. A
// test or benchmark installs one for the whole process with ScopedIoSeam,
// whose end waits for the calls under way in other threads.
// It is called from every thread that does file I/O (index builds run in
// threads of their own), so an implementation must be thread-safe. Calls
// the seam itself makes on the system are not seen by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gm::native {

// One kind per system call of the boundary (open and creat are Open and
// Create; flock and fcntl locks are Lock; fstat and stat are Stat).
enum class IoCall : unsigned char {
  Open,
  Create,
  Close,
  Read,
  Write,
  Stat,
  Truncate,
  Sync,
  Lock,
  Rename,
  Remove,
  Link,
  List,
};
inline constexpr int kIoCallKinds = static_cast<int>(IoCall::List) + 1;

struct IoRequest {
  IoCall call;
  std::string_view path = {};    // the file (Rename and Link: the existing name)
  std::string_view target = {};  // Rename and Link: the new name
  std::uint64_t offset = 0; // Read, Write, Lock; Truncate: the new length
  std::size_t length = 0;   // Read, Write
  // Write: a store into a memory map of the file (file_map.h), which is no
  // system call: a seam may fail it like a write, a count tells it apart.
  bool mapped = false;
};

class IoSeam {
 public:
  virtual ~IoSeam() = default;
  // Called before the system call. 0 lets the call run; an errno value
  // fails it with that error instead. For a Write, `allowed` holds the
  // request's length on entry and may be lowered: that many bytes are then
  // written before the rest fails with the returned error, as on a disk
  // that fills up during the write.
  virtual int before(const IoRequest& request, std::size_t& allowed) = 0;
};

// Installs a seam for the process until the end of the scope, then puts
// back the one installed before.
class ScopedIoSeam {
 public:
  explicit ScopedIoSeam(IoSeam& seam);
  ~ScopedIoSeam();
  ScopedIoSeam(const ScopedIoSeam&) = delete;
  ScopedIoSeam& operator=(const ScopedIoSeam&) = delete;

 private:
  IoSeam* previous_;
};

// For the native layer: asks the installed seam about a call; 0 (go on)
// when none is installed.
int seamCheck(const IoRequest& request, std::size_t& allowed);
int seamCheck(const IoRequest& request);

}  // namespace gm::native
