// File names generated from data and file-handle counting: CHKGENFNAME
// (characters a file name cannot hold replaced), CAN_OPEN and FILES (how
// many more files can be open, measured by opening the null device), and
// PUSTE (the empty value of a value's type).
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

// * ? / \ : " < > | replaced by `replacement`.
std::string cleanFileName(std::string_view name, char replacement = '_');
// Whether `count` more files can be open at once (true for count <= 0).
bool canOpen(int count);
// How many more files can be open, up to 255.
int freeFileHandles();
// Blanks of the same length, 0, the empty date, false, or none.
xbase::Value emptyValueOf(const xbase::Value& value);

// CHKGENFNAME, CAN_OPEN, FILES, PUSTE.
void registerFileResourceFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
