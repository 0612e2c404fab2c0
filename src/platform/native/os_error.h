// Operating-system error codes as the system reports them: the numbering of
// the classic DOS/Windows error table (2 file not found, 5 access denied,
// 32 sharing violation, 33 lock violation ...), which messages and the error
// log show and which callers test (the waiting open retries on 32).
// errno values are turned into these codes here and nowhere else.
#pragma once

namespace gm::native {

enum OsCode : int {
  kOsOk = 0,
  kOsFileNotFound = 2,
  kOsPathNotFound = 3,
  kOsTooManyOpenFiles = 4,
  kOsAccessDenied = 5,
  kOsInvalidHandle = 6,
  kOsNotEnoughMemory = 8,
  kOsInvalidData = 13,
  kOsWriteFault = 29,
  kOsReadFault = 30,
  kOsGeneralFailure = 31,
  kOsSharingViolation = 32,
  kOsLockViolation = 33,
  kOsDiskFull = 39,
  kOsFileExists = 80,
  kOsInvalidParameter = 87,
};

// The code for an errno value (0 for 0).
int osCodeFromErrno(int err);

}  // namespace gm::native
