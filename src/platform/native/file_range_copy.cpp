/*
 * Copies a byte range to the same offsets of another file, inside the kernel where that works and
 * through a buffer where it does not. The loop goes on after partial copies, asking the seam about
 * the read and the write in each round. An ok status with copied below n means the source ended
 * early, so the caller must compare the two.
 */
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/native/file.h"
#include "platform/native/io_seam.h"

namespace gm::native {
namespace {

// The file systems and kernels that cannot copy a range between the files.
bool notSupported(int err) { return err == EXDEV || err == ENOSYS || err == EINVAL || err == EOPNOTSUPP; }

}  // namespace

IoStatus File::copyFrom(const File& source, std::uint64_t offset, std::size_t n, std::size_t& copied) {
  copied = 0;
  while (copied < n) {
    const std::uint64_t at = offset + copied;
    if (const int err = seamCheck({IoCall::Read, source.path_, {}, at, n - copied}))
      return IoStatus::fromErrno(err, source.path_, "read");
    std::size_t allowed = n - copied;
    const int refused = seamCheck({IoCall::Write, path_, {}, at, n - copied}, allowed);
    if (refused != 0 && allowed == 0) return IoStatus::fromErrno(refused, path_, "write");
    // Passing explicit offsets leaves the file positions of both descriptors alone.
    auto in = static_cast<off_t>(at), out = static_cast<off_t>(at);
    const ssize_t c = ::copy_file_range(source.fd_, &in, fd_, &out, allowed, 0);
    if (c < 0 && errno == EINTR) continue;
    // The fallback serves one round; the next tries the kernel copy again for what remains.
    if (c < 0 && notSupported(errno)) {
      std::vector<char> buffer(allowed);
      std::size_t got = 0;
      IoStatus status = source.readAt(at, buffer.data(), buffer.size(), got);
      if (status.ok()) status = writeAt(at, buffer.data(), got);
      copied += got;
      if (!status.ok() || got == 0) return status;
      continue;
    }
    if (c < 0) return IoStatus::fromErrno(errno, path_, "write");
    copied += static_cast<std::size_t>(c);
    // The seam let only a part through: the rest fails as on a full disk.
    if (refused != 0) return IoStatus::fromErrno(refused, path_, "write");
    // Zero bytes means the source has ended; without this the loop would not finish.
    if (c == 0) break;
  }
  return {};
}

}  // namespace gm::native
