// Reading text files: one line at a time from a FOPEN handle (FREADLINE),
// and a whole file of separated values handed line by line to a handler
// (READTEXTFILE). Handles belong to the current context (native
// file_handles.h); file names are in Windows form (host_path.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

struct LineRead {
  std::optional<std::string> line;  // none: nothing read, or the end-of-file mark
  int osCode = 0;                   // the read's error code
};

// Reads maxLength + 1 bytes; the line is the text before the separator
// (the position moves to just after it), or everything read without a
// final end-of-file mark when the separator does not occur.
LineRead readLine(int handle, std::size_t maxLength = 1024, std::string_view separator = "\r\n");

// A comment line (starting with ";") whole, or the trimmed values of a
// data line with its number among the data lines (from 1).
struct TextLine {
  std::variant<std::string, std::vector<std::string>> content;
  int number = 0;  // 0 for a comment
};

// The values of a line split at each separator, trimmed; a separator at
// the end adds no empty value, and an empty line gives none.
std::vector<std::string> splitValues(std::string_view line, std::string_view separator);

// Calls the handler for each line (ended by CR LF or LF alone) until it
// returns true; false only when
// the file cannot be opened (reported through the dialog port when
// `report`).
bool readTextFile(std::string_view file, const std::function<bool(const TextLine&)>& handler, bool report,
                  std::string_view separator = ",");

// A line's values written back as a line, `separator` between them: how a
// refused line is shown to the user.
std::string joinedValues(const std::vector<std::string>& values, std::string_view separator = ",");

// FREADLINE, READTEXTFILE.
void registerTextFileFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
