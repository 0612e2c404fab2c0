#include "platform/native/desktop_open.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/native/posix_file.h"

namespace gm::native {
namespace {

bool hasDesktop() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

constexpr int kReportFd = 3;

// In the grandchild: streams on /dev/null and every other descriptor of
// the session closed (an inherited table file would keep its share and
// record locks alive as long as the started program runs), then the
// program; its errno on the report pipe when it cannot be started.
[[noreturn]] void runProgram(char* const* argv, int report) {
  if (report != kReportFd) ::dup2(report, kReportFd);
  ::fcntl(kReportFd, F_SETFD, FD_CLOEXEC);
  ::close_range(kReportFd + 1, ~0U, 0);
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    for (int stream = 0; stream <= 2; ++stream) ::dup2(null, stream);
    if (null > 2) ::close(null);
  }
  report = kReportFd;
  ::execvp(argv[0], argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

int startDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return ENOENT;
  // Made before the fork: the child allocates nothing.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
  UniqueFd reading(ends[0]);
  UniqueFd writing(ends[1]);
  const pid_t child = ::fork();
  if (child < 0) return errno;
  if (child == 0) {
    ::setsid();
    const pid_t started = ::fork();
    if (started == 0) runProgram(argv.data(), writing.get());
    ::_exit(started < 0 ? 1 : 0);
  }
  writing.reset();
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return EAGAIN;
  int error = 0;
  ssize_t got;
  while ((got = ::read(reading.get(), &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return got == 0 ? 0 : error;
}

DesktopOpen openOnDesktop(const std::string& address) {
  if (!hasDesktop()) return DesktopOpen::NoDesktop;
  return startDetached({"xdg-open", address}) == 0 ? DesktopOpen::Started : DesktopOpen::Failed;
}

}  // namespace gm::native
