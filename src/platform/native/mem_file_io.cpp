/*
 * Moves memory variables between the current context and files: a save collects, encodes and then
 * replaces the file, a restore reads, decodes and then assigns. Both run their file operation
 * through a loop that raises an error and asks the handler what to do, while the quiet read does
 * without that loop.
 */
#include "platform/native/mem_file_io.h"

#include "platform/native/file_handles.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error.h"

namespace gm::native {
namespace {

// Runs the file operation until it succeeds or the error handler stops
// retrying; true on success.
template <typename Operation>
bool withRetry(xbase::GenCode code, std::string_view command, const std::string& path, Operation operation) {
  while (true) {
    const int osCode = operation();
    if (osCode == kOsOk) return true;
    xbase::Error e = xbase::makeError(code, code == xbase::GenCode::Create ? "Create error" : "Open error", command);
    e.fileName = path;
    e.osCode = osCode;
    e.canDefault = true;
    e.canRetry = true;
    // Any answer but Retry ends the loop, and the caller returns false; Retry runs the operation
    // afresh, and a new failure raises a new error.
    if (xbase::raise(std::move(e)).action != xbase::ErrorAnswer::Action::Retry) return false;
  }
}

}  // namespace

std::string memFileName(std::string_view file) {
  const std::string name = fileNameArg(file);
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  // A dot counts only after the last slash: "v1.2/params" has no extension and becomes
  // "v1.2/params.mem".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return hasExtension ? name : name + ".mem";
}

bool saveMemFile(std::string_view file, const xbase::NameFilter& filter) {
  const std::string path = resolveCaseInsensitive(memFileName(file));
  // Encoded once before the loop, so a retry writes the same bytes even if the handler changed
  // variables.
  const std::string bytes = xbase::encodeMemFile(xbase::collectMemvars(xbase::context().memvars, filter));
  return withRetry(xbase::GenCode::Create, "SAVE", path, [&] { return replaceFileAtomically(path, bytes); });
}

bool restoreMemFile(std::string_view file, xbase::RestoreMode mode, const xbase::NameFilter& filter) {
  const std::string path = resolveCaseInsensitive(memFileName(file));
  std::string bytes;
  if (!withRetry(xbase::GenCode::Open, "RESTORE", path, [&] { return readWholeFile(path, bytes); })) return false;
  const auto variables = xbase::decodeMemFile(bytes, path);
  if (!variables) return false;
  xbase::restoreMemvars(xbase::context().memvars, *variables, mode, filter);
  return true;
}

std::optional<std::vector<xbase::MemVariable>> readMemFile(std::string_view file) {
  const std::string path = resolveCaseInsensitive(memFileName(file));
  std::string bytes;
  if (readWholeFile(path, bytes) != kOsOk) return std::nullopt;
  return xbase::decodeMemFile(bytes, path);
}

}  // namespace gm::native
