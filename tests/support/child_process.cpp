/*
 * Forks a child that runs a given function and turns its result into an exit status, which wait()
 * collects once and remembers for later calls. Signal passes single bytes through a pipe, so it
 * must be made before the fork for both processes to share it.
 */
#include "support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace gm::testing {

ChildProcess::ChildProcess(const std::function<bool()>& body) {
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    bool ok = false;
    try {
      ok = body();
    } catch (...) {
      ok = false;
    }
    ::_exit(ok ? 0 : 1);
  }
}

ChildProcess::~ChildProcess() {
  if (!waited_) wait();
}

bool ChildProcess::wait() {
  if (waited_) return succeeded_;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
  }
  waited_ = true;
  // A child ended by SIGKILL gives -9; one whose function returned false gives 1.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  succeeded_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return succeeded_;
}

void ChildProcess::kill() {
  // Once the child was waited for, its id may belong to another process.
  if (!waited_) ::kill(pid_, SIGKILL);
  wait();
}

Signal::Signal() {
  if (::pipe(fds_) != 0) throw std::runtime_error("pipe failed");
}

Signal::~Signal() {
  ::close(fds_[0]);
  ::close(fds_[1]);
}

void Signal::post() {
  const char byte = 1;
  (void)!::write(fds_[1], &byte, 1);
}

bool Signal::wait(int timeoutMs) {
  pollfd p{fds_[0], POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char byte = 0;
  return ::read(fds_[0], &byte, 1) == 1;
}

}  // namespace gm::testing
