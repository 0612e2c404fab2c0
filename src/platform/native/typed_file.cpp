/*
 * Moves values between memory and files by way of their typed text, and registers the functions
 * that offer this to programs. Writing turns the value into text first and touches the file
 * afterwards; reading takes in raw bytes first and parses them afterwards. Because parsing and
 * serialising may throw, each function is ordered so that a throw finds the file position and the
 * caller's variable as they were. The dictionary functions reuse the array ones and add a check
 * that the value is an array.
 */
#include "platform/native/typed_file.h"

#include <optional>

#include "platform/native/file.h"
#include "platform/native/file_functions.h"
#include "platform/native/file_handles.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/serialise.h"

namespace gm::native {
namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

// The most F2A reads ahead to find one value.
constexpr std::size_t kMaxTypedRead = 64u << 20;

// Anything but a code block, including an argument left out, means no progress block.
xbase::BlockRef blockArg(const Value& v) { return v.isBlock() ? v.block() : nullptr; }

// Runs `read` for a by-reference argument at `at`: the value is written back
// only when the function returns normally.
template <typename Read>
Value withRefArg(Args& args, std::size_t at, std::string_view function, Read read) {
  if (args.size() <= at) return xbase::argumentFailure(function, args);
  // Reading goes into a local value: if read throws, the assignment to the caller's variable is
  // never reached and it keeps its old content.
  Value out;
  Value result = read(out);
  args.ref(at) = std::move(out);
  return result;
}

}  // namespace

int a2f(int handle, const Value& value, const xbase::BlockRef& progress) {
  FileHandles& files = FileHandles::current();
  // The text is complete before the first byte is written, so a throw while serialising leaves the
  // file untouched.
  const std::string text = xbase::a2s(value, progress);
  files.write(handle, text);
  return files.lastError();
}

int f2a(int handle, Value& out, const xbase::BlockRef& progress) {
  FileHandles& files = FileHandles::current();
  // Seeking by zero from the current position just reports where the handle stands; a negative
  // result means failure, and the read is then skipped.
  const std::int64_t start = files.seek(handle, 0, SeekOrigin::Current);
  std::string ahead;
  int error = files.lastError();
  if (start >= 0) {
    ahead = files.read(handle, kMaxTypedRead);
    // Taken before the seek back, which may set a last error of its own and hide a failed read.
    error = files.lastError();
    files.seek(handle, start, SeekOrigin::Begin);  // back before parsing, which may throw
  }
  if (error != kOsOk) {
    out = Value();
    return error;
  }
  std::optional<xbase::TypedRead> read = xbase::readTyped(ahead, progress);
  if (!read) {
    out = Value();
    return kOsInvalidData;
  }
  // The read went further than the value, so the handle is placed right behind what was parsed:
  // starting at 100 with 20 bytes consumed, it ends at 120, ready for the next value.
  files.seek(handle, start + static_cast<std::int64_t>(read->consumed), SeekOrigin::Begin);
  out = std::move(read->value);
  return kOsOk;
}

bool writeArray(std::string_view file, const Value& value) {
  const std::string path = resolveCaseInsensitive(fileNameArg(file));
  // Serialised before the file is created, so a throw here cannot cost an existing file its
  // content.
  const std::string text = xbase::a2s(value);
  bool written = false;
  {
    // The inner scope closes the file before the result is examined and a failed file is removed.
    File f;
    written = File::create(path, File::Share::Exclusive, false, f).ok() && f.writeAt(0, text.data(), text.size()).ok();
  }
  if (!written) removeFile(path);
  return written;
}

bool readArray(std::string_view file, Value& out) {
  std::string text;
  std::optional<xbase::TypedRead> read;
  // An unreadable file leaves the optional empty, so it ends in the same NIL and false as text
  // that readTyped gives up on.
  if (readWholeFile(resolveCaseInsensitive(fileNameArg(file)), text) == kOsOk) read = xbase::readTyped(text);
  out = read ? std::move(read->value) : Value();
  // Moving the value out does not empty the optional, so has_value still tells whether the parse
  // succeeded.
  return read.has_value();
}

void registerTypedFileFunctions(xbase::FunctionTable& table) {
  table.add("A2F", [](Args& args) {
    return Value(a2f(xbase::intArg(args[0], -1), args[1], blockArg(args[2])));
  }, Reach::Program);
  table.add("F2A", [](Args& args) {
    return withRefArg(args, 1, "F2A", [&](Value& out) {
      return Value(f2a(xbase::intArg(args[0], -1), out, blockArg(args[2])));
    });
  }, Reach::Program);
  table.add("WRITEARRAY", [](Args& args) { return Value(writeArray(args[0].strOr({}), args[1])); }, Reach::Program);
  table.add("READARRAY", [](Args& args) {
    return withRefArg(args, 1, "READARRAY", [&](Value& out) { return Value(readArray(args[0].strOr({}), out)); });
  }, Reach::Program);
  table.add("DICTWRITE", [](Args& args) -> Value {
    if (!args[1].isArray()) return xbase::argumentFailure("DICTWRITE", args);
    return Value(writeArray(args[0].strOr({}), args[1]));
  }, Reach::Program);
  table.add("DICTREAD", [](Args& args) {
    return withRefArg(args, 1, "DICTREAD", [&](Value& out) {
      // The file may hold a valid value of another type. For a number, readArray succeeds but
      // isArray does not, so the caller gets NIL and false, not the number.
      const bool ok = readArray(args[0].strOr({}), out) && out.isArray();
      if (!ok) out = Value();
      return Value(ok);
    });
  }, Reach::Program);
}

}  // namespace gm::native
