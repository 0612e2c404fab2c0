// SZPERACZ: the text-mode directory and file picker. A list titled
// "Katalog : " + directory holds ".." (not at the root), the subdirectories
// and then the files matching the mask; choosing a directory goes into it,
// choosing a file ends the picker. Host paths throughout ("/" separated).
//
// The current console and context (the last directory is the screen state's).
#pragma once

#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// The chosen file's path, "" when the picker was left with Esc. Starts in
// `directory`, or with `fromLast` in the directory of the previous choice,
// or else in the current directory.
std::string pickFile(console::Console& console, std::string_view mask, std::string_view directory, bool fromLast);

void registerFilePickerFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
