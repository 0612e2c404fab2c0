/*
 * Maps errno values many to one onto the program's codes; a value without a case becomes the
 * general failure, so an unknown error is never taken for success.
 */
#include "platform/native/os_error.h"

#include <cerrno>

namespace gm::native {

int osCodeFromErrno(int err) {
  switch (err) {
    case 0: return kOsOk;
    case ENOENT: return kOsFileNotFound;
    case ENOTDIR: return kOsPathNotFound;
    case EMFILE:
    case ENFILE: return kOsTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kOsAccessDenied;
    case EBADF: return kOsInvalidHandle;
    case ENOMEM: return kOsNotEnoughMemory;
    // On Linux this is the same number as EAGAIN, and what a non-blocking flock gives for a held
    // lock.
    case EWOULDBLOCK: return kOsLockViolation;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kOsDiskFull;
    case EEXIST: return kOsFileExists;
    case EINVAL: return kOsInvalidParameter;
    case EIO: return kOsWriteFault;
    default: return kOsGeneralFailure;
  }
}

}  // namespace gm::native
