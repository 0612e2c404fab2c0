// The low-level file functions of the program (FOPEN, FCREATE, FCLOSE,
// FREAD, FREADSTR, FWRITE, FSEEK, FERASE, FRENAME, FILE, FERROR), the line
// writer ZAPLIN, the typed-text file functions (typed_file.h) and the binary
// file object (binary_file.h): their registration and the C++ helpers that
// are not methods of FileHandles.
//
// Every function here is Reach::Program (they touch files). Handles belong
// to the current context (file_handles.h).
#pragma once

#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::native {

// Registers the functions above (registerNativeFunctions calls them).
void registerFileFunctions(xbase::FunctionTable& table);
void registerTypedFileFunctions(xbase::FunctionTable& table);
void registerBinaryFileFunctions(xbase::FunctionTable& table);

// FILE(): whether a file of that name exists, found without regard to case;
// "*" and "?" in the last part of the name match any file of the directory.
bool fileExistsLike(std::string_view name);

// ZAPLIN: writes the PL852 text converted to the letter row `targetRow` of
// CPXCHANGE (0 or an unknown row: unchanged), then CR LF, at the handle's
// position; true when every byte was written.
bool writeTextLine(int handle, std::string_view text, int targetRow = 0);

}  // namespace gm::native
