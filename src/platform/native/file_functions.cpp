/*
 * Provides the file functions that xBase programs call, such as FOPEN, FREAD and FSEEK.
 * registerFileFunctions enters them in the function table; each handler converts its arguments,
 * and those that work on handles pass the request to the current FileHandles. That object is
 * shared by the calls, so a handle from FOPEN or FCREATE is what later calls must give.
 * fileExistsLike and writeTextLine serve FILE and ZAPLIN and can also be called from C++.
 */
#include "platform/native/file_functions.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/codepage/cpxchange.h"
#include "platform/native/file_handles.h"
#include "platform/native/file_names.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/name_mask.h"

namespace gm::native {
namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

FileHandles& handles() { return FileHandles::current(); }

int handleArg(const Value& v) { return xbase::intArg(v, -1); }

Value fopen(Args& args) {
  if (!args[0].isText()) return xbase::argumentFailure("FOPEN", args);
  return Value(handles().open(args[0].str(), xbase::intArg(args[1], kFileRead)));
}

Value fcreate(Args& args) {
  if (!args[0].isText()) return xbase::argumentFailure("FCREATE", args);
  return Value(handles().create(args[0].str(), xbase::intArg(args[1], 0)));
}

// FREAD(handle, @buffer, count): reads into the front of the buffer, at most
// its length; the count read.
Value fread(Args& args) {
  if (args.size() < 2 || !args[1].isText()) return xbase::argumentFailure("FREAD", args);
  // Taken by reference so that the bytes land in the caller's own variable. The buffer keeps its
  // length: with "ABCDEF" and a count of 10, at most 6 bytes are asked for, and if "xy" arrives it
  // becomes "xyCDEF" and 2 is returned.
  std::string& buffer = args.ref(1).str();
  const std::size_t wanted = std::min<std::size_t>(buffer.size(), std::max(xbase::intArg(args[2], 0), 0));
  const std::string data = handles().read(handleArg(args[0]), wanted);
  buffer.replace(0, data.size(), data);
  return Value(static_cast<long long>(data.size()));
}

// FREADSTR(handle, count): the bytes read, up to the first NUL; the position
// moves past every byte read.
Value freadstr(Args& args) {
  std::string data = handles().read(handleArg(args[0]), std::max(xbase::intArg(args[1], 0), 0));
  // Without a NUL, find gives npos, the largest value, and min keeps the whole length. Five bytes
  // "AB", NUL, "CD" return "AB".
  data.resize(std::min(data.size(), data.find('\0')));
  return Value(std::move(data));
}

Value fwrite(Args& args) {
  if (!args[1].isText()) return xbase::argumentFailure("FWRITE", args);
  std::string_view data = args[1].str();
  // The count can only shorten the text: for "ABC", 2 writes "AB", 10 writes all three bytes and
  // -1 writes none. Without a numeric count the whole text goes out.
  if (args[2].isNumber()) data = data.substr(0, std::max(xbase::intArg(args[2], 0), 0));
  return Value(static_cast<long long>(handles().write(handleArg(args[0]), data)));
}

Value fseek(Args& args) {
  const int origin = xbase::intArg(args[2], 0);
  // Checked before the cast below, so no number outside 0 to 2 becomes a SeekOrigin.
  if (origin < 0 || origin > 2) return xbase::argumentFailure("FSEEK", args);
  // The cast drops a fraction, so 12.9 seeks by 12; an argument that is not a number counts as 0.
  const auto offset = static_cast<std::int64_t>(args[1].numOr(0));
  return Value(static_cast<long long>(handles().seek(handleArg(args[0]), offset, static_cast<SeekOrigin>(origin))));
}

// 0 on success, -1 on failure (FERASE, FRENAME).
Value dosResult(bool ok) { return Value(ok ? 0 : -1); }

}  // namespace

bool fileExistsLike(std::string_view name) {
  const std::string path = fileNameArg(name);
  const std::size_t slash = path.find_last_of('/');
  const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!xbase::hasWildcard(pattern)) return fileExists(path);
  // For a slash at the very front, one character is kept so that "/a*" searches "/" and not an
  // empty path.
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::error_code ec;
  // A directory that cannot be opened gives an empty walk, and the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && xbase::matchesMask(entry.path().filename().string(), pattern)) return true;
  return false;
}

// The text is taken as Pl852 and its letters are exchanged only when targetRow is a letter row;
// for another number the bytes go out unchanged.
bool writeTextLine(int handle, std::string_view text, int targetRow) {
  std::string line = codepage::isLetterRow(targetRow)
                         ? codepage::exchangeLetters(text, codepage::LetterRow::Pl852,
                                                     static_cast<codepage::LetterRow>(targetRow))
                               .text
                         : std::string(text);
  line += "\r\n";
  // The line end counts too: "abc" succeeds only when all 5 bytes were written.
  return handles().write(handle, line) == line.size();
}

void registerFileFunctions(xbase::FunctionTable& table) {
  table.add("FOPEN", fopen, Reach::Program);
  table.add("FCREATE", fcreate, Reach::Program);
  table.add("FCLOSE", [](Args& args) { return Value(handles().close(handleArg(args[0]))); }, Reach::Program);
  table.add("FREAD", fread, Reach::Program);
  table.add("FREADSTR", freadstr, Reach::Program);
  table.add("FWRITE", fwrite, Reach::Program);
  table.add("FSEEK", fseek, Reach::Program);
  // An argument that is not text becomes an empty name here and in FRENAME, where FOPEN and
  // FCREATE raise an argument failure.
  table.add("FERASE", [](Args& args) { return dosResult(handles().erase(args[0].strOr({}))); }, Reach::Program);
  table.add("FRENAME", [](Args& args) {
    return dosResult(handles().rename(args[0].strOr({}), args[1].strOr({})));
  }, Reach::Program);
  // An argument that is not text answers false and raises no argument failure.
  table.add("FILE", [](Args& args) { return Value(args[0].isText() && fileExistsLike(args[0].str())); },
            Reach::Program);
  // The error belongs to the shared handle object and not to one handle, so FERROR ignores its
  // arguments.
  table.add("FERROR", [](Args&) { return Value(handles().lastError()); }, Reach::Program);
  table.add("ZAPLIN", [](Args& args) -> Value {
    if (!args[1].isText()) return xbase::argumentFailure("ZAPLIN", args);
    return Value(writeTextLine(handleArg(args[0]), args[1].str(), xbase::intArg(args[2], 0)));
  }, Reach::Program);
  registerTypedFileFunctions(table);
  registerBinaryFileFunctions(table);
}

}  // namespace gm::native
