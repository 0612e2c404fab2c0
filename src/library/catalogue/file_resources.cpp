/*
 * Cleans generated file names, counts the files that can still be opened and gives empty values by
 * type. Both counting functions rest on openableFiles, which really opens files, so the answer
 * holds only for the moment of the call.
 */
#include "library/catalogue/file_resources.h"

#include <algorithm>
#include <vector>

#include "platform/native/file.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using xbase::Args;
using xbase::Value;

constexpr const char* kNullDevice = "/dev/null";
constexpr int kHandleCountLimit = 255;

// Opens the null device up to `limit` times; the count that opened.
int openableFiles(int limit) {
  std::vector<native::File> held;
  // A negative limit is raised to 0 here, since cast to an unsigned size it would ask for an
  // enormous reservation.
  held.reserve(static_cast<std::size_t>(std::max(limit, 0)));
  while (static_cast<int>(held.size()) < limit) {
    native::File file;
    if (!native::File::open(kNullDevice, native::File::Access::ReadOnly, native::File::Share::Unlocked, file).ok()) break;
    // Each file stays held until the count ends; released at once, its handle would serve the next
    // open and the limit would never show.
    held.push_back(std::move(file));
  }
  return static_cast<int>(held.size());
}

}  // namespace

std::string cleanFileName(std::string_view name, char replacement) {
  std::string result(name);
  // Replaces in place, character for character, so the length stays: "A/B:1" becomes "A_B_1".
  for (char& c : result)
    if (std::string_view("*?/\\:\"<>|").find(c) != std::string_view::npos) c = replacement;
  return result;
}

bool canOpen(int count) { return count <= 0 || openableFiles(count) == count; }

int freeFileHandles() { return openableFiles(kHandleCountLimit); }

Value emptyValueOf(const Value& value) {
  if (value.isText()) return Value(std::string(value.str().size(), ' '));
  if (value.isNumber()) return Value(0);
  if (value.isDate()) return Value(xbase::Date());
  if (value.isLogical()) return Value(false);
  // Types not tested above, arrays among them, give none.
  return Value();
}

void registerFileResourceFunctions(xbase::FunctionTable& table) {
  table.add("CHKGENFNAME", [](Args& args) {
    if (!args[0].isText() || args[0].str().empty()) return Value("");
    const std::string_view replacement = args[1].strOr("_");
    // Only the first character of the replacement counts, and an empty one falls back to the
    // underscore.
    return Value(cleanFileName(args[0].str(), replacement.empty() ? '_' : replacement.front()));
  }, xbase::Reach::Expressions);
  table.add("CAN_OPEN", [](Args& args) { return Value(canOpen(static_cast<int>(args[0].numOr(0)))); },
            xbase::Reach::Program);
  table.add("FILES", [](Args&) { return Value(freeFileHandles()); }, xbase::Reach::Program);
  table.add("PUSTE", [](Args& args) { return emptyValueOf(args[0]); }, xbase::Reach::Expressions);
}

}  // namespace gm::catalogue
