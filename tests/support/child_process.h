// Runs a function in a forked child process and reports its exit status, for
// tests of locks and sharing between real processes. The child never returns
// into the test framework: it ends with _exit(0) when the function returns
// true, _exit(1) otherwise (or on an exception).
#pragma once

#include <functional>
#include <sys/types.h>

namespace gm::testing {

class ChildProcess {
 public:
  explicit ChildProcess(const std::function<bool()>& body);
  ~ChildProcess();  // waits for the child when wait() was not called
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the child; true when it ended with status 0.
  bool wait();
  // After wait(): the child's exit code, or minus the signal that ended it.
  int exitCode() const { return exitCode_; }
  // Ends the child at once (SIGKILL) and waits for it.
  void kill();

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  bool succeeded_ = false;
  int exitCode_ = 0;
};

// A one-way signal between processes through a pipe: one side waits until
// the other posts (used to order steps of two processes).
class Signal {
 public:
  Signal();
  ~Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  void post();
  // Waits up to the timeout; true when a post arrived.
  bool wait(int timeoutMs = 10000);

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace gm::testing
