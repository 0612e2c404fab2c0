/*
 * Reads text by fetching a block and seeking back over what follows the separator, so the file
 * position is the only state kept between two reads. The whole-file reader opens the file, repeats
 * that read, turns each line into a comment or a list of values and hands it over until the
 * handler stops it or the file ends, then closes the handle. The registered functions wrap both
 * readers for programs and convert lines, values and handler results to and from xbase values.
 */
#include "library/catalogue/text_files.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/open_failure.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file_handles.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/utility.h"

namespace gm::catalogue {
namespace {

using xbase::Args;
using xbase::Value;

// The DOS end-of-file character (Ctrl-Z), tested only as the first byte of a read or as the last
// byte of a read without a separator.
constexpr char kEndOfFileMark = 26;
// A line without LF in its first 3073 bytes reaches the handler in pieces, each counted as a line.
constexpr std::size_t kTextFileLineLength = 3072;

}  // namespace

LineRead readLine(int handle, std::size_t maxLength, std::string_view separator) {
  native::FileHandles& handles = native::FileHandles::current();
  std::string bytes = handles.read(handle, maxLength + 1);
  LineRead result{std::nullopt, handles.lastError()};
  // An error, the end of the file and a leading mark all give no line; only osCode tells an error
  // from an end.
  if (result.osCode != 0 || bytes.empty() || bytes.front() == kEndOfFileMark) return result;
  const std::size_t at = separator.empty() ? std::string::npos : bytes.find(separator);
  if (at != std::string::npos) {
    const auto after = static_cast<std::int64_t>(at + separator.size());
    // The offset is negative or zero: with 20 bytes read and CR LF found at 5, after is 7 and the
    // position moves back 13, to the start of the next line.
    handles.seek(handle, after - static_cast<std::int64_t>(bytes.size()), native::SeekOrigin::Current);
    bytes.resize(at);
  } else if (bytes.back() == kEndOfFileMark) {
    bytes.pop_back();
  }
  result.line = std::move(bytes);
  return result;
}

// An empty value between two separators is kept: "a, b,," gives "a", "b" and "". An empty
// separator gives the whole line as one value.
std::vector<std::string> splitValues(std::string_view line, std::string_view separator) {
  std::vector<std::string> values;
  if (line.empty()) return values;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = separator.empty() ? std::string_view::npos : line.find(separator, start);
    if (end == std::string_view::npos) end = line.size();
    values.push_back(trimmed(line.substr(start, end - start)));
    start = end + separator.size();
  }
  return values;
}

std::string joinedValues(const std::vector<std::string>& values, std::string_view separator) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += separator;
    line += values[i];
  }
  return line;
}

bool readTextFile(std::string_view file, const std::function<bool(const TextLine&)>& handler, bool report,
                  std::string_view separator) {
  native::FileHandles& handles = native::FileHandles::current();
  const int handle = handles.open(hostPath(trimmed(file)), native::kFileRead);
  if (handle < 0) {
    if (report) ask(polish("Brak dostępu do zbioru ") + std::string(file) + operatingSystemPart(handles.lastError()), {});
    return false;
  }
  int number = 0;
  while (true) {
    // Lines end with LF, with or without the CR before it, so a file
    // written on either system reads alike.
    LineRead read = readLine(handle, kTextFileLineLength, "\n");
    // A blank line is an empty string, not an absent one, so it does not end the loop; it goes to
    // the handler with no values and a number of its own.
    if (read.osCode != 0 || !read.line) break;
    std::string& raw = *read.line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string line = trimmed(raw);
    // The counter rises only on the data branch: a comment followed by two data lines gives 0, 1,
    // 2.
    const TextLine item = !line.empty() && line.front() == ';' ? TextLine{line, 0}
                                                                : TextLine{splitValues(line, separator), ++number};
    if (handler(item)) break;
  }
  handles.close(handle);
  return true;
}

void registerTextFileFunctions(xbase::FunctionTable& table) {
  table.add("FREADLINE", [](Args& args) {
    const std::size_t maxLength = args[2].isNumber() ? static_cast<std::size_t>(args[2].num()) : 1024;
    const std::string separator(args[4].isText() ? args[4].strOr("") : "\r\n");
    LineRead read = readLine(static_cast<int>(args[0].numOr(-1)), maxLength, separator);
    // The second argument is written only when the caller passed one; it is reset when there is no
    // line, so a loop cannot mistake the previous line for a new one.
    if (args.size() > 1) args.ref(1) = read.line ? Value(*read.line) : Value();
    return Value(read.osCode);
  }, xbase::Reach::Program);
  table.add("READTEXTFILE", [](Args& args) {
    const Value handler = args[1];
    const std::string separator(args[3].isText() ? args[3].strOr("") : ",");
    return Value(readTextFile(args[0].strOr(""), [&handler](const TextLine& item) {
      Value first;
      if (const auto* comment = std::get_if<std::string>(&item.content)) {
        first = Value(*comment);
      } else {
        xbase::ValueList values;
        for (const std::string& v : std::get<std::vector<std::string>>(item.content)) values.emplace_back(v);
        first = Value::makeArray(std::move(values));
      }
      xbase::ValueList call{first, Value(item.number)};
      // The handler's result goes through isEmpty, so it need not be logical: whatever is not
      // empty stops the reading.
      return !xbase::isEmpty(xbase::evalBlock(handler, call));
    }, args[2].logicalOr(false), separator));
  }, xbase::Reach::Program);
}

}  // namespace gm::catalogue
