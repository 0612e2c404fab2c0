#include "platform/native/processes.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/codepage/unicode.h"
#include "platform/native/posix_file.h"

namespace gm::native {
namespace {

namespace fs = std::filesystem;

std::optional<int> pidFromName(std::string_view name) {
  int pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc() || end != name.data() + name.size() || pid <= 0) return std::nullopt;
  return pid;
}

fs::path procEntry(int pid, const char* name) { return fs::path("/proc") / std::to_string(pid) / name; }

// The executable's path, else the first word of the command line; empty for
// kernel threads and processes whose files this user may not read.
std::string programFile(int pid) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink(procEntry(pid, "exe"), ec);
  if (!ec && !exe.empty()) return codepage::pl852FromUtf8(exe.string());
  std::string commandLine;
  if (readWholeFile(procEntry(pid, "cmdline"), commandLine) != 0) return {};
  return codepage::pl852FromUtf8(commandLine.c_str());
}

}  // namespace

ProcessList runningProcesses() {
  std::vector<int> pids;
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (auto pid = pidFromName(it->path().filename().string())) pids.push_back(*pid);
  std::sort(pids.begin(), pids.end());
  if (pids.size() > kMaxProcessIds) pids.resize(kMaxProcessIds);

  ProcessList list;
  list.idsAsked = pids.size();
  for (int pid : pids) {
    std::string file = programFile(pid);
    if (!file.empty()) list.readable.push_back({pid, std::move(file)});
  }
  return list;
}

int parentPid(int pid) {
  std::string stat;
  if (pid <= 0 || readWholeFile(procEntry(pid, "stat"), stat) != 0) return -1;
  // "pid (command) state ppid ...": the command may hold spaces and
  // parentheses, so the fields are counted from the last ')'.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 4 >= stat.size()) return -1;
  const std::string_view rest = std::string_view(stat).substr(close + 4);
  int parent = -1;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), parent);
  return ec == std::errc() ? parent : -1;
}

}  // namespace gm::native
