/*
 * Builds table errors from a code or a failed file status, then sends them out through the
 * session's handler or by a direct throw.
 */
#include "platform/table/table_error.h"

namespace gm::table {

xbase::Error tableError(xbase::GenCode code, std::string_view description, const std::string& file,
                        int osCode) {
  xbase::Error e = xbase::makeError(code, description);
  e.subSystem = "DBFNTX";
  e.fileName = file;
  e.osCode = osCode;
  return e;
}

xbase::Error ioError(xbase::GenCode code, const native::IoStatus& status, const std::string& file) {
  return tableError(code, status.message, file, status.osCode);
}

void failWith(xbase::Error error) {
  // Cleared whatever the caller set, since no answer could resume the failed operation.
  error.canDefault = error.canRetry = error.canSubstitute = false;
  xbase::raise(error);
  // Reached when raise() returns; callers such as check() rely on not continuing.
  throw xbase::RuntimeError(std::move(error));
}

void checkOpen(const native::IoStatus& status, xbase::GenCode code, const std::string& file) {
  // Unlike failWith, leaves the can* flags as makeError() set them.
  if (!status.ok()) throw xbase::RuntimeError(ioError(code, status, file));
}

}  // namespace gm::table
