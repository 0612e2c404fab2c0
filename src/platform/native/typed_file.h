// The typed text of values (xbase/serialise.h) in files: A2F and F2A on an
// open handle, WRITEARRAY and READARRAY on a whole file, and DICTWRITE and
// DICTREAD, which store a dictionary (xbase/dictionary.h) the same way.
//
// Damaged text raises GenCode::Corruption as S2A does; when it throws,
// nothing is changed. When the error handler defaults it, the functions give
// their failure results (the value NIL, code kOsInvalidData or false).
// Handles are those of the current context (file_handles.h).
#pragma once

#include <string_view>

#include "platform/xbase/value.h"

namespace gm::native {

// Writes the value's typed text at the handle's position; 0 or the
// operating-system code of the failed write.
int a2f(int handle, const xbase::Value& value, const xbase::BlockRef& progress = nullptr);

// Reads one value from the handle's position and moves past it; 0 or the
// operating-system code (kOsInvalidData for damaged text). `out` becomes
// NIL on any failure, and NIL at the end of the file.
int f2a(int handle, xbase::Value& out, const xbase::BlockRef& progress = nullptr);

// Creates the file and writes the value; on any failure the file is erased.
bool writeArray(std::string_view file, const xbase::Value& value);

// Reads the value the file holds; false (and NIL) when the file cannot be
// read.
bool readArray(std::string_view file, xbase::Value& out);

}  // namespace gm::native
