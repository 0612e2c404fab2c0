#include "platform/native/desktop_open.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
// record locks alive as long as the browser runs), then the opener; its
// errno on the report pipe when it cannot be started.
[[noreturn]] void runOpener(const std::string& address, int report) {
  if (report != kReportFd) ::dup2(report, kReportFd);
  ::fcntl(kReportFd, F_SETFD, FD_CLOEXEC);
  ::close_range(kReportFd + 1, ~0U, 0);
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    for (int stream = 0; stream <= 2; ++stream) ::dup2(null, stream);
    if (null > 2) ::close(null);
  }
  report = kReportFd;
  char program[] = "xdg-open";
  char* const argv[] = {program, const_cast<char*>(address.c_str()), nullptr};
  ::execvp(program, argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

DesktopOpen openOnDesktop(const std::string& address) {
  if (!hasDesktop()) return DesktopOpen::NoDesktop;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return DesktopOpen::Failed;
  UniqueFd reading(ends[0]);
  UniqueFd writing(ends[1]);
  const pid_t child = ::fork();
  if (child < 0) return DesktopOpen::Failed;
  if (child == 0) {
    ::setsid();
    const pid_t opener = ::fork();
    if (opener == 0) runOpener(address, writing.get());
    ::_exit(opener < 0 ? 1 : 0);
  }
  writing.reset();
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return DesktopOpen::Failed;
  int error = 0;
  ssize_t got;
  while ((got = ::read(reading.get(), &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return got == 0 ? DesktopOpen::Started : DesktopOpen::Failed;
}

}  // namespace gm::native
