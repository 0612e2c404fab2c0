// Errors of the table engine: every failure names the file it concerns and
// carries the operating-system code when there is one (see os_error.h).
//
// Operations on open tables report through xbase::raise(), so the session's
// error handler sees them (failWith never returns: when a handler answers
// an error that does not allow it, the error is thrown anyway). Opening is
// different: the pieces of an open throw a RuntimeError straight away and
// WorkAreas::use asks the handler once for the whole open, so that an
// answer of Default makes the open report failure (the waiting open retries
// on code 32).
#pragma once

#include <string>
#include <string_view>

#include "platform/native/file.h"
#include "platform/xbase/error.h"

namespace gm::table {

// The error of the table engine: subsystem "DBFNTX", the description, the
// file and the operating-system code.
xbase::Error tableError(xbase::GenCode code, std::string_view description, const std::string& file,
                        int osCode = 0);

// The error for a failed file operation (its message and code).
xbase::Error ioError(xbase::GenCode code, const native::IoStatus& status, const std::string& file);

// Raises the error; never returns.
[[noreturn]] void failWith(xbase::Error error);

// Raises ioError(code, status, file) when the status is a failure.
inline void check(const native::IoStatus& status, xbase::GenCode code, const std::string& file) {
  if (!status.ok()) failWith(ioError(code, status, file));
}

// For the pieces of an open: throws ioError(...) as a RuntimeError without
// asking the handler when the status is a failure.
void checkOpen(const native::IoStatus& status, xbase::GenCode code, const std::string& file);

}  // namespace gm::table
